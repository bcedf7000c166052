#pragma once
// The tasks of the by-image mode: task i asks for an object showing a presentation, drawn on the
// panel turned and mirrored as the object stands.
#include "logic/TasksList.h"

namespace tovak::brakken::logic {

class Place;

class TasksListImages : public TasksList {
public:
    struct Task {
        std::string presentation_name;
        float angle = 0.0f; // radians
        bool mirror_x = false;
        bool mirror_y = false;

        // The look with the drawing of the place's first presentation.
        static Task on_place(const std::string& presentation_name, const Place& place);
        friend bool operator==(const Task&, const Task&) = default;
    };

    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;

    bool is_task_obj(const MaterialObj* obj) override { return take_index(obj) >= 0; }
    std::vector<MaterialObj*> task_objs(const std::vector<boost::shared_ptr<Obj>>& objs) override;
    int32_t num_tasks() const override { return static_cast<int32_t>(m_tasks.size()); }
    int32_t take(const MaterialObj* obj) override { return take_index(obj); }

    std::vector<Task> m_tasks;

private:
    // The lowest shown task whose presentation the object shows now, or -1.
    int32_t take_index(const MaterialObj* obj);
};

} // namespace tovak::brakken::logic
