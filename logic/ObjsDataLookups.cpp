// The catalogue's selections: objects by key, title, presentation, group and kind, walked in name
// order, and the names the level editor lists.
#include "logic/ObjsDataManager.h"

#include <set>

namespace tovak::brakken::logic {

namespace {

using Objects = std::vector<boost::shared_ptr<ObjData>>;

// Each mapped pointer must be set, because the test receives the dereferenced object. Walking the
// name-keyed map gives the result its order without a sort.
template <class Test>
Objects select(const ObjsDataManager::Data& data, Test test)
{
    Objects selected;
    for (const auto& [name, object] : data.objects) {
        if (test(*object))
            selected.push_back(object);
    }
    return selected;
}

// A flag left false asks nothing, so with both false every object passes; with both true an object
// must be randomable and not an item.
bool passes_flags(const ObjData& object, bool require_randomable, bool require_not_item)
{
    return (!require_randomable || object.m_randomable) && (!require_not_item || !object.m_item);
}

} // namespace

Objects ObjsDataManager::objs_with_keys(const KeysHolder& keys, bool require_randomable, bool require_not_item) const
{
    // The flags are read before contain_keys, so an object they refuse costs no key check.
    return select(*m_data, [&](const ObjData& object) {
        return passes_flags(object, require_randomable, require_not_item) && object.contain_keys(*this, keys);
    });
}

Objects ObjsDataManager::objs_with_title(const std::string& title, bool require_randomable, bool require_not_item) const
{
    return select(*m_data, [&](const ObjData& object) {
        if (!passes_flags(object, require_randomable, require_not_item))
            return false;
        // The pointer is empty for an uncatalogued presentation, so it must be tested before the
        // title is read.
        const boost::shared_ptr<PresentationData> look = presentation(object.presentation_name());
        return look && look->m_title_key == title;
    });
}

Objects ObjsDataManager::objs_with_presentation(
    const std::string& name, bool require_randomable, bool require_not_item) const
{
    // The cheap name comparison comes before the catalogue lookup. An uncatalogued name selects
    // nothing, even when objects carry it.
    return select(*m_data, [&](const ObjData& object) {
        return passes_flags(object, require_randomable, require_not_item) && object.presentation_name() == name
            && presentation_exist(name);
    });
}

Objects ObjsDataManager::objs_of_group(const std::string& group) const
{
    return select(*m_data, [&](const ObjData& object) { return object.m_group == group; });
}

Objects ObjsDataManager::objs_of_kind(int kind) const
{
    return select(*m_data, [&](const ObjData& object) { return object.m_kind == kind; });
}

std::vector<std::string> ObjsDataManager::group_names() const
{
    // The set both sorts and removes repeats: groups b, a, b come out as a, b. An object with an
    // empty group contributes an empty name.
    std::set<std::string> groups;
    for (const auto& [name, object] : m_data->objects)
        groups.insert(object->m_group);
    return {groups.begin(), groups.end()};
}

std::vector<std::string> ObjsDataManager::shadow_names() const
{
    // Map keys are already unique and in order, so no set is needed here.
    std::vector<std::string> names;
    for (const auto& [name, shadow] : m_data->shadows)
        names.push_back(name);
    return names;
}

} // namespace tovak::brakken::logic
