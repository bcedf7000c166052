/*
 * Searches the catalogue for a lamp that an item completes and a key object lights, and keeps the
 * five names in the catalogue's own record. A complete record is returned at once; otherwise the
 * compound objects are searched again, and the key found on the lamp leads to the object carrying
 * it.
 */
#include "logic/LightKeys.h"

#include "logic/CompoundObjData.h"
#include "logic/ObjsDataManager.h"

namespace tovak::brakken::logic {

namespace {

bool complete(const LightKeys& keys)
{
    return !keys.m_light_item.empty() && !keys.m_lamp.empty() && !keys.m_key_obj.empty()
        && !keys.m_lamp_presentation.empty() && !keys.m_lit_presentation.empty();
}

} // namespace

const LightKeys& light_keys(const ObjsDataManager& objects)
{
    LightKeys& keys = objects.data().light_keys;
    if (complete(keys))
        return keys;
    keys.m_light_item.clear();
    keys.m_lamp.clear();
    std::string turn_on_key;
    for (const boost::shared_ptr<ObjData>& data : objects.objs_of_kind(ObjData::compound_kind)) {
        const auto* lamp = dynamic_cast<const CompoundObjData*>(data.get());
        // Only a compound with exactly one part qualifies.
        if (!lamp || lamp->m_parts.size() != 1)
            continue;
        const CompoundPart& part = lamp->m_parts.front();
        // A part whose look is not catalogued lights nothing.
        const boost::shared_ptr<PresentationData> lit = objects.presentation(part.m_presentation_name);
        // A look that lights without a key does not count either. The loop runs on after a match,
        // so a later lamp replaces an earlier one.
        if (!lit || !lit->m_light_source || lit->m_light_source->m_turn_on_obj_key.empty())
            continue;
        keys.m_light_item = part.m_item_obj_name;
        keys.m_lamp = lamp->m_name;
        keys.m_lamp_presentation = lamp->m_presentation_name;
        keys.m_lit_presentation = part.m_presentation_name;
        turn_on_key = lit->m_light_source->m_turn_on_obj_key;
    }
    if (!turn_on_key.empty()) {
        KeysHolder key;
        key.add(turn_on_key);
        const std::vector<boost::shared_ptr<ObjData>> carriers = objects.objs_with_keys(key, false, false);
        if (!carriers.empty())
            keys.m_key_obj = carriers.front()->m_name;
    }
    return keys;
}

} // namespace tovak::brakken::logic
