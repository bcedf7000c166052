#pragma once
// The tasks of the by-title mode: task i asks for an object whose current presentation has the
// title at position i.
#include "logic/TasksList.h"

namespace tovak::brakken::logic {

class TasksListTitles : public TasksList {
public:
    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;

    bool is_task_obj(const MaterialObj* obj) override { return take_index(obj) >= 0; }
    std::vector<MaterialObj*> task_objs(const std::vector<boost::shared_ptr<Obj>>& objs) override;
    int32_t num_tasks() const override { return static_cast<int32_t>(m_titles.size()); }
    int32_t take(const MaterialObj* obj) override { return take_index(obj); }

    std::vector<std::string> m_titles;

private:
    // The lowest shown task the object's presentation title matches, or -1.
    int32_t take_index(const MaterialObj* obj);
};

} // namespace tovak::brakken::logic
