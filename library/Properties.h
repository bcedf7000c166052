#pragma once
// A named group of properties, kept in the order they were added (the order they are written).
// Groups may be linked to child groups, which `find` searches after the group itself.
// Value updaters are registered per property name and per holder, so a holder can take back all
// of its updaters when it goes.
#include "library/Property.h"

#include <boost/shared_ptr.hpp>
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tovak::properties {

class PropertyHolder;

class Properties {
public:
    Properties(PropertyManager* manager, const std::string& name);
    ~Properties();
    Properties(const Properties&) = delete;
    Properties& operator=(const Properties&) = delete;

    const std::string& name() const { return m_name; }
    PropertyManager* manager() const { return m_manager; }

    // Puts the property in this group (replacing one of the same name in the map) and appends it
    // to the ordered list.
    void add(const PropertyPtr& property);
    // Makes a property of (name, value) and adds it.
    PropertyPtr add(const std::string& name, const std::string& value);
    // This group's property of that name, else the first found in the linked groups, depth first.
    PropertyPtr find(const std::string& name) const;
    const std::list<PropertyPtr>& ordered() const { return m_ordered; }
    const std::map<std::string, PropertyPtr>& by_name() const { return m_by_name; }

    // Links a child group, searched after this one.
    void link_group(const boost::shared_ptr<Properties>& child);
    // Drops every link to and from this group.
    void drop_links();
    const std::set<Properties*>& linked_groups() const { return m_linked; }
    std::vector<boost::shared_ptr<Properties>> child_groups() const;

    // Updaters of a property name, registered by a holder (none allowed).
    void add_updater(const std::string& property, PropertyHolder* holder,
        const boost::shared_ptr<PropertyValueUpdaterBase>& updater);
    // Removes the updaters a holder registered (for one name, or for every name).
    void remove_updaters(PropertyHolder* holder);
    void remove_updaters(const std::string& property, PropertyHolder* holder);
    size_t updater_count(const std::string& property) const;

    // Runs the updaters of the property's name, then tells the groups that link to this one.
    void property_changed(Property& property);

private:
    using Updaters = std::vector<std::pair<PropertyHolder*, boost::shared_ptr<PropertyValueUpdaterBase>>>;

    PropertyPtr find_depth_first(const std::string& name, std::set<const Properties*>& seen) const;

    PropertyManager* m_manager;
    std::string m_name;
    std::map<std::string, PropertyPtr> m_by_name;
    std::list<PropertyPtr> m_ordered;
    std::set<Properties*> m_linked;
    std::map<std::string, boost::shared_ptr<Properties>> m_linked_by_name;
    std::set<Properties*> m_dependent;
    std::map<std::string, Updaters> m_updaters;
};

using PropertiesPtr = boost::shared_ptr<Properties>;

} // namespace tovak::properties
