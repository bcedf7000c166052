#pragma once
// The tasks of the by-keys mode: each task is a group, ordered by title, that asks for a number of
// objects whose presentation carries all of the group's keys.
#include "logic/KeysHolder.h"
#include "logic/TasksList.h"

#include <map>

namespace tovak::brakken::logic {

class TasksListGroups : public TasksList {
public:
    struct Group {
        std::string m_title; // the map key
        KeysHolder m_keys;
        int32_t m_count = 0; // objects still to be found
    };

    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;

    bool is_task_obj(const MaterialObj* obj) override;
    std::vector<MaterialObj*> task_objs(const std::vector<boost::shared_ptr<Obj>>& objs) override;
    int32_t num_tasks() const override { return static_cast<int32_t>(m_groups.size()); }
    // The group whose last object this was, or -1; the first shown group with objects left whose
    // keys the object carries counts it.
    int32_t take(const MaterialObj* obj) override;

    // One more object for the group of that title; a new group keeps these keys.
    void add_group(const std::string& title, const KeysHolder& keys);
    // Task i; i must be below num_tasks().
    const Group& group_at(int32_t i) const;

    std::map<std::string, Group> m_groups;

private:
    // The first shown group with objects left whose keys the object carries, or end.
    std::map<std::string, Group>::iterator find_group(const MaterialObj* obj, int32_t& index);
};

} // namespace tovak::brakken::logic
