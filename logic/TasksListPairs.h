#pragma once
// The tasks of the pairs mode. By titles, task i is the pair of the title at position i; by
// number, one task asks for every pair and the panel shows how many are left.
#include "logic/TasksList.h"

namespace tovak::brakken::logic {

class TasksListPairs : public TasksList {
public:
    enum TaskMode : int32_t { titles = 0, num = 1 };

    TasksListPairs() = default;
    explicit TasksListPairs(int32_t task_mode) : m_task_mode(task_mode) { }

    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;

    bool is_task_obj(const MaterialObj* obj) override;
    // Two objects of one title, never dynamic ones; by titles only of shown tasks.
    std::vector<MaterialObj*> task_objs(const std::vector<boost::shared_ptr<Obj>>& objs) override;
    int32_t num_tasks() const override { return m_task_mode != titles ? 1 : static_cast<int32_t>(m_titles.size()); }
    // Called once per pair found, with its second object.
    int32_t take(const MaterialObj* obj) override;

    void add_pair(const std::string& title);
    int32_t pairs_left() const { return m_pairs_left; }

    int32_t m_task_mode = titles;
    std::vector<std::string> m_titles; // one per pair placed, in the order they were made
    int32_t m_pairs_left = 0;

private:
    std::vector<MaterialObj*> pair_by_title(const std::vector<boost::shared_ptr<Obj>>& objs);
    std::vector<MaterialObj*> pair_of_any_title(const std::vector<boost::shared_ptr<Obj>>& objs);
};

} // namespace tovak::brakken::logic
