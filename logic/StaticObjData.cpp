/*
 * Passes a key query on to the lookup for the object's single presentation name.
 */
#include "logic/StaticObjData.h"

namespace tovak::brakken::logic {

bool StaticObjData::contain_keys(const ObjsDataManager& objects, const KeysHolder& keys) const
{
    return presentation_has_keys(objects, m_presentation_name, keys);
}

} // namespace tovak::brakken::logic
