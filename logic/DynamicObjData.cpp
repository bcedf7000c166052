/*
 * Answers the key question with a fixed false, after logging the record's fields as a warning and
 * dumping the keys, so that a stray call can be traced.
 */
#include "logic/DynamicObjData.h"

#include "library/Logger.h"
#include "logic/KeysHolder.h"

#include <ostream>

namespace tovak::brakken::logic {

bool DynamicObjData::contain_keys(const ObjsDataManager&, const KeysHolder& keys) const
{
    warning_log << "DynamicObjData::contain_keys " << m_name << ' ' << m_group << ' ' << m_item << ' ' << m_randomable
                << std::endl;
    keys.dump();
    return false;
}

} // namespace tovak::brakken::logic
