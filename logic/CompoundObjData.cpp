/*
 * Goes through each look the record can take, its own first and then one per part, so keys that
 * appear only in a later look count too.
 */
#include "logic/CompoundObjData.h"

namespace tovak::brakken::logic {

bool CompoundObjData::contain_keys(const ObjsDataManager& objects, const KeysHolder& keys) const
{
    if (presentation_has_keys(objects, m_presentation_name, keys))
        return true;
    for (const CompoundPart& part : m_parts) {
        if (presentation_has_keys(objects, part.m_presentation_name, keys))
            return true;
    }
    return false;
}

std::vector<std::string> CompoundObjData::presentation_names() const
{
    std::vector<std::string> names{m_presentation_name};
    for (const CompoundPart& part : m_parts)
        names.push_back(part.m_presentation_name);
    return names;
}

} // namespace tovak::brakken::logic
