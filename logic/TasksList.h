#pragma once
// What the player has to find in a running level: which tasks the panel shows now, which are
// done, how many may be shown at once, and the level's closing action. Each play mode says what a
// task is.
#include "library/Object.h"
#include "logic/NecessaryAction.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace tovak::brakken::logic {

class MaterialObj;
class Obj;

class TasksList : public io::Object {
public:
    TasksList() = default;
    TasksList(const TasksList&) = default;

    void write(io::OStream& stream) const override;
    // The base body; the subclass reads its own part and then drops bad indices.
    void read(io::IStream& stream) override;

    virtual bool is_task_obj(const MaterialObj* obj) = 0;
    // One object a tip may point at, or none.
    virtual std::vector<MaterialObj*> task_objs(const std::vector<boost::shared_ptr<Obj>>& objs) = 0;
    virtual int32_t num_tasks() const = 0;
    // The task the object completes, or -1.
    virtual int32_t take(const MaterialObj* obj) = 0;

    // Refills the shown tasks when asked to, at random among the open ones.
    const std::set<int32_t>& shown_tasks();
    void request_refill() { m_refill = true; }
    // Whether the next look at the shown tasks draws new ones.
    bool refill_pending() const { return m_refill; }
    void hide_task(int32_t i) { m_shown.erase(i); }
    void take_obj(const MaterialObj* obj);
    bool is_task_done(int32_t i) const { return m_done.count(i) != 0; }
    int32_t open_tasks() const { return num_tasks() - static_cast<int32_t>(m_done.size()); }
    void set_necessary_action(const NecessaryAction& action);
    // Clears the action when that dynamic object is its target.
    void on_dyn_obj_next_state(const std::string& dyn_obj_id);
    const NecessaryAction& necessary_action() const { return m_necessary_action; }
    // Whether the last read met shown or done indices outside the tasks (a damaged save).
    bool read_bad_indices() const { return m_read_bad_indices; }

    uint32_t m_output_group = 0;

protected:
    // Drops indices outside the tasks and done tasks from the shown ones, so that a damaged
    // stream cannot point past the tasks.
    void drop_bad_indices();

    std::set<int32_t> m_shown;
    std::set<int32_t> m_done;
    bool m_refill = true;
    NecessaryAction m_necessary_action;
    std::string m_reserved; // always empty; kept in the stream form
    bool m_read_bad_indices = false;
};

} // namespace tovak::brakken::logic
