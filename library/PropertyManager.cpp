/*
 * Keeps the named groups, reads and writes them as one file, and tells listeners about groups,
 * holders and changes. Loading fills the map directly, while later edits arrive through
 * property_changed and set the modified flag that saving depends on. Groups are shared with
 * holders and linked parents, so removing one means detaching those before its entry goes.
 * Listeners and holders are called from copies of their sets, because a callback may add or remove
 * entries.
 */
#include "library/PropertyManager.h"

#include "library/FileStreams.h"
#include "library/FileSystem.h"
#include "library/Logger.h"
#include "library/MemBuf.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <boost/make_shared.hpp>
#include <exception>
#include <vector>

namespace tovak::properties {
namespace {

// Linked groups own each other through shared pointers, so a loop of links would keep its groups
// alive after the map is cleared. Entries can be null, as group() makes them.
void drop_all_links(std::map<std::string, boost::shared_ptr<Properties>>& groups)
{
    for (auto& entry : groups) {
        if (entry.second)
            entry.second->drop_links();
    }
}

} // namespace

PropertyManager::PropertyManager() = default;

PropertyManager::PropertyManager(OwnFormat) : m_base_format(false) { }

PropertyManager::~PropertyManager()
{
    // A manager of another format saves itself in its own destructor; the base writer would put
    // object-stream bytes into its file.
    if (m_base_format && m_modified && !m_file_name.empty())
        PropertyManager::save(m_file_name);
    // Done while the map still holds the groups, so looped ones are freed with it.
    drop_all_links(m_groups);
}

void PropertyManager::load_file(const std::string& file_name)
{
    m_file_name = file_name;
    drop_all_links(m_groups);
    m_groups.clear();
    load(file_name);
}

// The virtual save lets a derived manager write its own format. After a failure the flag stays
// set, so a later call tries again.
void PropertyManager::save_if_modified()
{
    if (m_modified && !m_file_name.empty() && save(m_file_name))
        m_modified = 0;
}

void PropertyManager::load(const std::string& file_name)
{
    m_last_error.clear();
    // A missing file is no error: the manager just stays empty.
    if (!path_exists(file_name.c_str()))
        return;
    try {
        io::IFStream in;
        in.open(file_name.c_str(), mode_in, 0);
        if (!in.is_open())
            return;
        // Turned on only after the open check, so a file that cannot be opened returns quietly
        // while a short or damaged one throws to the handler below.
        in.exceptions(io::state_bad | io::state_fail | io::state_object_lost);
        int32_t version = 0;
        int32_t group_count = 0;
        in.get32(version);
        in.read_count(group_count, 8);
        for (int32_t g = 0; g < group_count; ++g) {
            std::string name;
            in.read_string(name);
            auto group = boost::make_shared<Properties>(this, name);
            int32_t property_count = 0;
            in.read_count(property_count, 8);
            for (int32_t p = 0; p < property_count; ++p) {
                std::string property;
                std::string value;
                in.read_string(property);
                in.read_string(value);
                // Built with its value rather than through set_value, so loading neither marks the
                // manager modified nor calls updaters or listeners.
                group->add(boost::make_shared<Property>(this, property, value));
            }
            m_groups[name] = group;
        }
    } catch (const std::exception& e) {
        // Groups read before the failure are dropped too, so a partial load is not taken for the
        // whole file.
        drop_all_links(m_groups);
        m_groups.clear();
        // The damaged file is kept for whoever wants to look at it, and never read again.
        std::string kept = file_name + ".bad";
        // Only the latest damaged file is kept. The input stream was local to the try block, so it
        // is already destroyed when the file is moved.
        delete_file(kept.c_str());
        bool moved = move_file(file_name.c_str(), kept.c_str());
        m_last_error = "Property file '" + file_name + "' could not be read: " + e.what();
        if (moved)
            m_last_error += "; kept as '" + kept + "'";
        error_log << m_last_error << std::endl;
    }
}

// Builds the whole file in memory before touching the disk. It leaves the modified flag alone;
// save_if_modified clears it.
bool PropertyManager::save(const std::string& file_name)
{
    m_last_error.clear();
    if (!create_directories(file_name.c_str())) {
        m_last_error = "Property file '" + file_name + "': its folder cannot be made";
        error_log << m_last_error << std::endl;
        return false;
    }
    io::MemBuf buffer;
    {
        // The inner block ends the stream before the buffer's bytes are taken.
        io::OStream out(&buffer);
        out.write_header();
        out.put32(0u);
        out.put32(static_cast<uint32_t>(m_groups.size()));
        for (const auto& entry : m_groups) {
            out.write_string(entry.first);
            const Properties* group = entry.second.get();
            // A null entry is written with a count of 0, so the group count above still matches
            // what follows; it loads back as an empty group.
            out.put32(static_cast<uint32_t>(group ? group->ordered().size() : 0));
            if (!group)
                continue;
            for (const PropertyPtr& property : group->ordered()) {
                out.write_string(property->name());
                out.write_string(property->value());
            }
        }
    }
    std::string error;
    if (!platform::WriteFileAtomically(
            platform::MapPath(file_name), std::string_view(buffer.data(), buffer.size()), &error)) {
        m_last_error = "Property file '" + file_name + "' not saved: " + error;
        error_log << m_last_error << std::endl;
        return false;
    }
    return true;
}

// A missing name is inserted with a null pointer, which the caller may fill through the reference.
// find_group returns null both for such an entry and for a missing one.
boost::shared_ptr<Properties>& PropertyManager::group(const std::string& name) { return m_groups[name]; }

boost::shared_ptr<Properties> PropertyManager::find_group(const std::string& name) const
{
    auto it = m_groups.find(name);
    return it == m_groups.end() ? boost::shared_ptr<Properties>() : it->second;
}

boost::shared_ptr<Properties> PropertyManager::create_group(const std::string& name)
{
    auto group = boost::make_shared<Properties>(this, name);
    // Stored before the listeners are told, so they can already find it by name. An earlier group
    // of that name lives on only while someone else holds it.
    m_groups[name] = group;
    m_modified = 1;
    std::set<PropertyManagerListener*> listeners = m_listeners;
    for (PropertyManagerListener* listener : listeners)
        listener->group_created(*group);
    return group;
}

void PropertyManager::remove_group(const std::string& name)
{
    std::set<std::string> removing;
    remove_group_(name, removing);
}

// The set of names stops loops: if A and B link each other, removing A goes on to B, finds A
// already listed, erases B and then A.
void PropertyManager::remove_group_(const std::string& name, std::set<std::string>& removing)
{
    auto it = m_groups.find(name);
    if (it == m_groups.end() || !removing.insert(name).second)
        return;
    // This reference keeps the group alive while holders and links let go of theirs.
    boost::shared_ptr<Properties> group = it->second;
    if (group) {
        std::set<PropertyHolder*> holders = m_holders;
        for (PropertyHolder* holder : holders) {
            if (holder->group() == group)
                holder->clear_group();
        }
        // Runs before drop_links, which would empty the list. The list is a copy, since removing a
        // child also takes it out of this group's links.
        for (const auto& child : group->child_groups()) {
            auto found = m_groups.find(child->name());
            // A child goes only if the manager holds that very object; another group under the
            // same name stays.
            if (found != m_groups.end() && found->second == child)
                remove_group_(child->name(), removing);
        }
        group->drop_links();
    }
    m_groups.erase(name);
    m_modified = 1;
}

void PropertyManager::add_holder(PropertyHolder* holder)
{
    if (!holder)
        return;
    m_holders.insert(holder);
    std::set<PropertyManagerListener*> listeners = m_listeners;
    for (PropertyManagerListener* listener : listeners)
        listener->holder_added(*holder);
}

void PropertyManager::remove_holder(PropertyHolder* holder)
{
    if (!holder)
        return;
    m_holders.erase(holder);
    // The holder is already out of the set. The call comes from PropertyHolder's destructor, so
    // the derived part of the holder is gone and listeners may rely only on the base.
    std::set<PropertyManagerListener*> listeners = m_listeners;
    for (PropertyManagerListener* listener : listeners)
        listener->holder_removed(*holder);
}

void PropertyManager::property_changed(Property& property)
{
    // Set first, so listeners already see the manager as modified.
    m_modified = 1;
    std::set<PropertyManagerListener*> listeners = m_listeners;
    for (PropertyManagerListener* listener : listeners)
        listener->property_changed(property);
}

} // namespace tovak::properties
