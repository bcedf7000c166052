#pragma once
// A handle on one property group: it finds or makes the group in its manager, finds or makes
// properties in it with a default text, and subscribes value updaters, which get the property's
// text at once and whenever it changes later. The manager keeps a set of holders and clears their
// group when that group is removed; the holder's reads then give their defaults.
#include "library/Properties.h"

#include <boost/shared_ptr.hpp>
#include <string>

namespace tovak::properties {

class PropertyManager;
using UpdaterPtr = boost::shared_ptr<PropertyValueUpdaterBase>;

class PropertyHolder {
public:
    // A holder on no group; its group is given later.
    PropertyHolder() = default;
    // The manager's group of that name, made when missing; the holder registers with the manager.
    PropertyHolder(PropertyManager* manager, const std::string& group_name);
    // Takes back the holder's updaters and unregisters it. Its properties stay in the group.
    virtual ~PropertyHolder();
    PropertyHolder(const PropertyHolder&) = delete;
    PropertyHolder& operator=(const PropertyHolder&) = delete;

    PropertyManager* manager() const { return m_manager; }
    const boost::shared_ptr<Properties>& group() const { return m_group; }
    virtual void set_group(const boost::shared_ptr<Properties>& group) { m_group = group; }
    // Forgets the group (its updaters registered by this holder are taken back first).
    virtual void clear_group()
    {
        if (m_group)
            m_group->remove_updaters(this);
        m_group.reset();
    }

    // The property of that name (this group, then its linked groups), made with the default text
    // when missing; the updater, when given, is subscribed to the name. Null without a group.
    PropertyPtr property(const std::string& name, const std::string& default_text, const UpdaterPtr& updater = {});
    // The property's text, handed to the updater at once; the default without a group.
    std::string value(const std::string& name, const std::string& default_text, const UpdaterPtr& updater = {});
    // As value, with the default written in six significant digits and the text read back as a
    // number (0 when it is none), independently of the locale.
    float float_value(const std::string& name, float default_value, const UpdaterPtr& updater = {});

private:
    PropertyManager* m_manager = nullptr;
    boost::shared_ptr<Properties> m_group;
};

// Watches a manager: groups made, properties changed, holders added and removed.
class PropertyManagerListener {
public:
    virtual ~PropertyManagerListener() = default;
    virtual void group_created(Properties& group) = 0;
    virtual void property_changed(Property& property) = 0;
    virtual void holder_added(PropertyHolder& holder) = 0;
    virtual void holder_removed(PropertyHolder& holder) = 0;
};

} // namespace tovak::properties
