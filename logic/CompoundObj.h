#pragma once
// An object completed part by part: each click while the player holds the item the next part
// needs puts that item in, changes the look and posts kind 13. Parts go in strictly in order.
#include "logic/CompoundObjData.h"
#include "logic/MaterialObj.h"

#include <list>
#include <string>

namespace tovak::brakken::logic {

class CompoundObj : public MaterialObj {
public:
    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;

    bool on_click() override;
    // Asks for the candle cursor when the next part's item is the lamp's, else for attach.
    void update(float dt) override;

    std::string presentation_name() const override { return m_current_presentation; }

    // The record's parts, all missing, and its own (incomplete) look.
    void set_data(const CompoundObjData& data);

    std::string m_current_presentation;
    std::list<CompoundPart> m_parts; // still missing; the first is the next to add
};

} // namespace tovak::brakken::logic
