#pragma once
// The property manager: named groups loaded from one file and written back when they changed.
// The base manager keeps its file as an object stream (header, int32 version 0, int32 group count,
// then per group in name order its name, int32 property count and name/value strings in the
// group's order). Saving goes through the atomic writer, so a failed save keeps the old file; a
// file that fails part-way through loading is kept aside with ".bad" and the manager starts empty.
#include "library/Properties.h"
#include "library/PropertyHolder.h"

#include <boost/shared_ptr.hpp>
#include <map>
#include <set>
#include <string>

namespace tovak::properties {

class PropertyManager {
public:
    PropertyManager();
    // Saves with the base writer when still modified, unless the manager keeps another format.
    virtual ~PropertyManager();
    PropertyManager(const PropertyManager&) = delete;
    PropertyManager& operator=(const PropertyManager&) = delete;

    // Remembers the name, drops every group, then loads.
    void load_file(const std::string& file_name);
    // Saves to the remembered file when modified; the flag is cleared when the save succeeded.
    void save_if_modified();

    boost::shared_ptr<Properties>& group(const std::string& name);
    boost::shared_ptr<Properties> find_group(const std::string& name) const;
    boost::shared_ptr<Properties> create_group(const std::string& name);
    // Clears the group of every holder on it, removes its child groups and the group itself.
    void remove_group(const std::string& name);

    void add_holder(PropertyHolder* holder);
    void remove_holder(PropertyHolder* holder);
    const std::set<PropertyHolder*>& holders() const { return m_holders; }
    void add_listener(PropertyManagerListener* listener) { m_listeners.insert(listener); }
    void remove_listener(PropertyManagerListener* listener) { m_listeners.erase(listener); }

    const std::map<std::string, boost::shared_ptr<Properties>>& groups() const { return m_groups; }
    std::map<std::string, boost::shared_ptr<Properties>>& groups() { return m_groups; }
    bool modified() const { return m_modified != 0; }
    void set_modified(bool modified = true) { m_modified = modified ? 1 : 0; }
    const std::string& file_name() const { return m_file_name; }
    // The message of the last load or save failure (empty when none).
    const std::string& last_error() const { return m_last_error; }

    // Called by a property whose value changed.
    void property_changed(Property& property);

protected:
    // For managers that keep their own file format: the base never writes their file.
    struct OwnFormat { };
    explicit PropertyManager(OwnFormat);

    virtual void load(const std::string& file_name);
    // True when written.
    virtual bool save(const std::string& file_name);

    std::string m_last_error;

private:
    void remove_group_(const std::string& name, std::set<std::string>& removing);

    std::map<std::string, boost::shared_ptr<Properties>> m_groups;
    unsigned char m_modified = 0;
    std::string m_file_name;
    std::set<PropertyManagerListener*> m_listeners;
    std::set<PropertyHolder*> m_holders;
    bool m_base_format = true;
};

} // namespace tovak::properties
