/*
 * Implements named groups of properties that can link to one another. A parent owns its linked
 * children through shared pointers, while a child knows its parents only by plain pointers, and
 * both sides must be kept in step. Lookups run down the links from parent to child; change notices
 * run up them from child to parent. Links may form loops, so both walks remember the groups they
 * have visited.
 */
#include "library/Properties.h"

#include <boost/make_shared.hpp>

namespace tovak::properties {
namespace {

// Groups being told of a change on this thread: links that loop back are not followed again.
thread_local std::set<const Properties*>* t_telling = nullptr;

} // namespace

Properties::Properties(PropertyManager* manager, const std::string& name) : m_manager(manager), m_name(name) { }

// Takes this group's plain pointer out of its neighbours on both sides, so that none is left
// dangling.
Properties::~Properties()
{
    for (Properties* child : m_linked)
        child->m_dependent.erase(this);
    for (Properties* dependent : m_dependent)
        dependent->m_linked.erase(this);
}

void Properties::add(const PropertyPtr& property)
{
    if (!property)
        return;
    // The back pointer lets Property::set_value reach this group's updaters.
    property->m_group = this;
    m_by_name[property->name()] = property;
    m_ordered.push_back(property);
}

PropertyPtr Properties::add(const std::string& name, const std::string& value)
{
    auto property = boost::make_shared<Property>(m_manager, name, value);
    add(property);
    return property;
}

PropertyPtr Properties::find(const std::string& name) const
{
    std::set<const Properties*> seen;
    return find_depth_first(name, seen);
}

PropertyPtr Properties::find_depth_first(const std::string& name, std::set<const Properties*>& seen) const
{
    // A group already visited counts as a miss, which ends the search on looped links.
    if (!seen.insert(this).second)
        return PropertyPtr();
    auto it = m_by_name.find(name);
    if (it != m_by_name.end())
        return it->second;
    // Children are tried in name order, each with its whole subtree: if A links B and C and both
    // have the name, B's property is found.
    for (const auto& child : m_linked_by_name) {
        if (PropertyPtr found = child.second->find_depth_first(name, seen))
            return found;
    }
    return PropertyPtr();
}

void Properties::link_group(const boost::shared_ptr<Properties>& child)
{
    if (!child || child.get() == this)
        return;
    m_linked.insert(child.get());
    m_linked_by_name[child->name()] = child;
    // The back pointer carries change notices up to this group; it does not keep this group alive.
    child->m_dependent.insert(this);
}

// The caller must hold its own reference to this group, because erasing it from a dependent's map
// may release the last other one.
void Properties::drop_links()
{
    for (Properties* child : m_linked)
        child->m_dependent.erase(this);
    for (Properties* dependent : m_dependent) {
        dependent->m_linked.erase(this);
        auto it = dependent->m_linked_by_name.find(m_name);
        // The dependent may since have linked another group of the same name; that entry has to
        // stay.
        if (it != dependent->m_linked_by_name.end() && it->second.get() == this)
            dependent->m_linked_by_name.erase(it);
    }
    m_dependent.clear();
    m_linked.clear();
    m_linked_by_name.clear(); // may release this group's last children
}

std::vector<boost::shared_ptr<Properties>> Properties::child_groups() const
{
    std::vector<boost::shared_ptr<Properties>> children;
    for (const auto& child : m_linked_by_name)
        children.push_back(child.second);
    return children;
}

void Properties::add_updater(
    const std::string& property, PropertyHolder* holder, const boost::shared_ptr<PropertyValueUpdaterBase>& updater)
{
    if (updater)
        m_updaters[property].emplace_back(holder, updater);
}

void Properties::remove_updaters(PropertyHolder* holder)
{
    for (auto it = m_updaters.begin(); it != m_updaters.end();) {
        Updaters& list = it->second;
        // The holder pointer serves only as a key here and is not dereferenced. One holder may
        // have several updaters under a name, and all of them go.
        std::erase_if(list, [holder](const auto& entry) { return entry.first == holder; });
        it = list.empty() ? m_updaters.erase(it) : std::next(it);
    }
}

void Properties::remove_updaters(const std::string& property, PropertyHolder* holder)
{
    auto it = m_updaters.find(property);
    if (it == m_updaters.end())
        return;
    std::erase_if(it->second, [holder](const auto& entry) { return entry.first == holder; });
    if (it->second.empty())
        m_updaters.erase(it);
}

size_t Properties::updater_count(const std::string& property) const
{
    auto it = m_updaters.find(property);
    return it == m_updaters.end() ? 0 : it->second.size();
}

// The outermost call on a thread lends its local set to the nested ones, so a group runs its
// updaters at most once before that call returns. Dependents look up the same property name among
// their own updaters.
void Properties::property_changed(Property& property)
{
    std::set<const Properties*> local;
    bool outermost = t_telling == nullptr;
    if (outermost)
        t_telling = &local;
    if (t_telling->insert(this).second) {
        auto it = m_updaters.find(property.name());
        if (it != m_updaters.end()) {
            Updaters updaters = it->second; // an updater may register or remove others
            for (auto& entry : updaters)
                entry.second->update(property.value());
        }
        // Copied because the updaters run below may change the links.
        std::set<Properties*> dependents = m_dependent;
        for (Properties* dependent : dependents)
            dependent->property_changed(property);
    }
    if (outermost)
        t_telling = nullptr;
}

} // namespace tovak::properties
