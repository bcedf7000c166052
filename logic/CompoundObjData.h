#pragma once
// An object completed part by part: each part is added by putting an item into it and changes
// the object's look.
#include "logic/ObjData.h"

#include <list>

namespace tovak::brakken::logic {

struct CompoundPart {
    std::string m_item_obj_name; // the item that completes this part
    std::string m_presentation_name; // the look once the part is added
};

class CompoundObjData : public ObjData {
public:
    CompoundObjData() : ObjData(compound_kind) { }

    bool contain_keys(const ObjsDataManager& objects, const KeysHolder& keys) const override;
    // The presentation of the last part.
    const std::string& presentation_name() const override
    {
        return m_parts.empty() ? no_name() : m_parts.back().m_presentation_name;
    }
    // The own presentation, then each part's.
    std::vector<std::string> presentation_names() const override;

    std::string m_presentation_name;
    std::list<CompoundPart> m_parts;
};

} // namespace tovak::brakken::logic
