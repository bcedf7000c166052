#pragma once
// An object with one look, its catalogue entry's; clicks and frames are a material object's.
#include "logic/MaterialObj.h"

namespace tovak::brakken::logic {

class ObjPlacement;

class StaticObj : public MaterialObj {
public:
    StaticObj() = default;
    // Name, shadow, presentation and lit flag of the placement; the carrier is found when the
    // object is created in a game.
    explicit StaticObj(const ObjPlacement& placement);

    // A version byte 0 after the material part.
    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;

    // Asks the catalogue each time; empty while detached or when the entry is missing or not a
    // static one.
    std::string presentation_name() const override;
};

} // namespace tovak::brakken::logic
