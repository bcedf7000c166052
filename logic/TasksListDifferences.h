#pragma once
// The task of the differences mode: one task, find every difference; the panel shows how many are
// left. The difference click takes the objects itself, so no object is a target here.
#include "logic/TasksList.h"

namespace tovak::brakken::logic {

class TasksListDifferences : public TasksList {
public:
    TasksListDifferences() = default;
    explicit TasksListDifferences(uint32_t differences) : m_differences_left(differences) { }

    void write(io::OStream& stream) const override;
    void read(io::IStream& stream) override;

    bool is_task_obj(const MaterialObj*) override { return false; }
    // An object missing from the other picture, or the two objects differing at one point.
    std::vector<MaterialObj*> task_objs(const std::vector<boost::shared_ptr<Obj>>& objs) override;
    // Every object of every difference still there, in the order of `objs`, drawing nothing at
    // random: what a player may click next.
    static std::vector<MaterialObj*> differences(const std::vector<boost::shared_ptr<Obj>>& objs);
    int32_t num_tasks() const override { return 1; }
    // One difference found, whatever the object: 0 when it was the last one, else -1. At 0 the
    // count stays 0.
    int32_t take(const MaterialObj* obj) override;

    uint32_t m_differences_left = 0;
};

} // namespace tovak::brakken::logic
