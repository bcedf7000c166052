/*
 * Resolves presentations and kind names of catalogue entries for code that holds them through the
 * base class.
 */
#include "logic/ObjData.h"

#include "logic/CompoundObjData.h"
#include "logic/ObjsDataManager.h"

namespace tovak::brakken::logic {

bool ObjData::presentation_has_keys(
    const ObjsDataManager& objects, const std::string& presentation, const KeysHolder& keys)
{
    // An unknown presentation name counts as lacking the keys and gives false.
    const boost::shared_ptr<PresentationData> data = objects.presentation(presentation);
    return data && data->m_keys.contains_all(keys);
}

const std::string& ObjData::no_name()
{
    // Static because callers get a reference, which must outlive the call.
    static const std::string empty;
    return empty;
}

std::string obj_data_presentation_name(const ObjData& data)
{
    // Compound entries are caught first because their own m_presentation_name is wanted here, not
    // the answer of the virtual call.
    if (const auto* compound = dynamic_cast<const CompoundObjData*>(&data))
        return compound->m_presentation_name;
    return data.presentation_name();
}

const char* kind_name(int kind)
{
    switch (kind) {
    case ObjData::static_kind:
        return "static";
    case ObjData::dynamic_kind:
        return "dynamic";
    case ObjData::animated_kind:
        return "animated";
    case ObjData::compound_kind:
        return "compound";
    default:
        return "unknown";
    }
}

} // namespace tovak::brakken::logic
