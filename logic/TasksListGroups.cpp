/*
 * Holds a map of groups by title and matches clicked objects against it by keys. A task's index is
 * its group's position in the map's title order, so the set of shown tasks and the map must be
 * read together. One private lookup finds the group an object serves; the membership test and the
 * counting both go through it, so they agree on which group that is. Counting lowers the group's
 * remaining number and reports the index only when that reaches 0.
 */
#include "logic/TasksListGroups.h"

#include "library/Factory.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "logic/Game.h"
#include "logic/MaterialObj.h"
#include "logic/TaskObjs.h"

#include <iterator>

namespace tovak::brakken::logic {

namespace {
Factory<TasksListGroups> g_tasks_list_groups_factory("class tovak::brakken::logic::TasksListGroups");
}

void TasksListGroups::write(io::OStream& stream) const
{
    stream.put8(0);
    TasksList::write(stream);
    stream.put32(static_cast<int32_t>(m_groups.size()));
    // The title goes out twice, as the map key and as the group's own title, with a version byte
    // between; read() takes them in that same order.
    for (const auto& [title, group] : m_groups) {
        if (!stream.good())
            break;
        stream.write_string(title);
        stream.put8(0);
        stream.write_string(group.m_title);
        group.m_keys.write(stream);
        stream.put32(group.m_count);
    }
}

void TasksListGroups::read(io::IStream& stream)
{
    uint8_t version = 0;
    stream.get8(version);
    TasksList::read(stream);
    m_groups.clear();
    int32_t count = 0;
    if (stream.read_count(count, 4)) {
        for (int32_t i = 0; i < count; ++i) {
            std::string title;
            Group group;
            if (!stream.read_string(title) || !stream.get8(version) || !stream.read_string(group.m_title))
                break;
            group.m_keys.read(stream);
            // A group enters the map only after its count was read, so a stream that ends midway
            // keeps the complete groups before it and drops the partial one.
            if (!stream.get32(group.m_count))
                break;
            m_groups[title] = std::move(group);
        }
    }
    drop_bad_indices();
}

// A known title only raises the count and its first keys stay. A new title takes its sorted place,
// which moves the index of each group after it up by one.
void TasksListGroups::add_group(const std::string& title, const KeysHolder& keys)
{
    auto found = m_groups.find(title);
    if (found == m_groups.end())
        found = m_groups.emplace(title, Group{title, keys, 0}).first;
    ++found->second.m_count;
}

const TasksListGroups::Group& TasksListGroups::group_at(int32_t i) const
{
    // Map iterators step one group at a time, so the cost grows with i.
    return std::next(m_groups.begin(), i)->second;
}

std::map<std::string, TasksListGroups::Group>::iterator TasksListGroups::find_group(
    const MaterialObj* obj, int32_t& index)
{
    index = -1;
    const std::set<int32_t>& shown = shown_tasks(); // a pending refill is served first
    if (!obj || !obj->m_game)
        return m_groups.end();
    const ObjsDataManager& objects = obj->m_game->objs_data();
    const auto data = objects.obj_data(obj->m_name);
    if (!data)
        return m_groups.end();
    // The map has no positions of its own, so i is counted along with the iterator to compare with
    // the shown indices.
    int32_t i = 0;
    for (auto group = m_groups.begin(); group != m_groups.end(); ++group, ++i) {
        if (!shown.count(i) || group->second.m_count <= 0)
            continue;
        if (data->contain_keys(objects, group->second.m_keys)) {
            index = i;
            return group;
        }
    }
    return m_groups.end();
}

bool TasksListGroups::is_task_obj(const MaterialObj* obj)
{
    int32_t index = -1;
    return find_group(obj, index) != m_groups.end();
}

std::vector<MaterialObj*> TasksListGroups::task_objs(const std::vector<boost::shared_ptr<Obj>>& objs)
{
    return random_task_obj(*this, objs);
}

int32_t TasksListGroups::take(const MaterialObj* obj)
{
    // Only groups with objects left count one: a restored list may show a group already at 0,
    // which would otherwise swallow the object and leave the group that wanted it open.
    int32_t index = -1;
    auto group = find_group(obj, index);
    if (group == m_groups.end())
        return -1;
    // With a count of 2, the first object leaves 1 and gives -1, the second leaves 0 and gives the
    // group's index.
    return --group->second.m_count == 0 ? index : -1;
}

} // namespace tovak::brakken::logic
