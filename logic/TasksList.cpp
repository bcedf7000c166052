/*
 * Keeps the shown and done task indices of a level, stores them, and tops up the shown ones on
 * request. A refill request only sets a flag; the next shown_tasks call does the drawing and
 * clears it. What a task is, and how many there are, comes from the subclass through take and
 * num_tasks.
 */
#include "logic/TasksList.h"

#include "engine/toolbox/RuntimeRandom.h"
#include "library/IStream.h"
#include "library/OStream.h"

namespace tovak::brakken::logic {

namespace {

void write_set(io::OStream& stream, const std::set<int32_t>& values)
{
    stream.put32(static_cast<int32_t>(values.size()));
    for (int32_t value : values)
        stream.put32(value);
}

void read_set(io::IStream& stream, std::set<int32_t>& values)
{
    // Cleared first, so a failed read leaves only the values read before the failure.
    values.clear();
    int32_t count = 0;
    if (!stream.read_count(count, 4))
        return;
    for (int32_t i = 0; i < count; ++i) {
        int32_t value = 0;
        if (!stream.get32(value))
            return;
        values.insert(value);
    }
}

} // namespace

void TasksList::write(io::OStream& stream) const
{
    stream.put8(0);
    stream.put32(m_output_group);
    write_set(stream, m_shown);
    write_set(stream, m_done);
    stream.put8(m_refill ? 1 : 0);
    stream.put8(0);
    stream.write_string(m_necessary_action.title_key);
    stream.write_string(m_necessary_action.dyn_obj_id);
    stream.write_string(m_reserved);
}

void TasksList::read(io::IStream& stream)
{
    uint8_t version = 0;
    stream.get8(version);
    stream.get32(m_output_group);
    read_set(stream, m_shown);
    read_set(stream, m_done);
    uint8_t refill = 0;
    if (stream.get8(refill))
        m_refill = refill != 0;
    // Consumes the second 0 byte that write puts before the action; its value is ignored.
    stream.get8(version);
    stream.read_string(m_necessary_action.title_key);
    stream.read_string(m_necessary_action.dyn_obj_id);
    stream.read_string(m_reserved);
}

void TasksList::drop_bad_indices()
{
    // num_tasks belongs to the subclass, so whatever it counts must be read before this call. With
    // 5 tasks, 0 to 4 stay, while -1 or 5 is dropped and reported.
    const int32_t limit = num_tasks();
    m_read_bad_indices = false;
    for (std::set<int32_t>* values : {&m_shown, &m_done}) {
        if (std::erase_if(*values, [limit](int32_t value) { return value < 0 || value >= limit; }) != 0)
            m_read_bad_indices = true;
    }
    // A task both shown and done is only hidden; this does not set the flag.
    for (int32_t done : m_done)
        m_shown.erase(done);
}

const std::set<int32_t>& TasksList::shown_tasks()
{
    if (!m_refill)
        return m_shown;
    m_refill = false;
    // With 10 tasks, 7 done and a group of 5, the target is 3; if 1 is already shown, 2 are drawn.
    // More done entries than tasks would make the unsigned value wrap.
    const uint32_t open = static_cast<uint32_t>(num_tasks() - static_cast<int32_t>(m_done.size()));
    const uint32_t target = std::min(open, m_output_group);
    // Tasks already shown are never taken away here, and the shortfall below cannot wrap.
    if (m_shown.size() >= target)
        return m_shown;
    std::vector<int32_t> candidates;
    for (int32_t i = 0; i < num_tasks(); ++i) {
        if (!m_done.count(i) && !m_shown.count(i))
            candidates.push_back(i);
    }
    const size_t shortfall = target - m_shown.size();
    for (size_t n = 0; n < shortfall && !candidates.empty(); ++n) {
        const size_t pick = static_cast<size_t>(Engine::RuntimeRand()) % candidates.size();
        m_shown.insert(candidates[pick]);
        // Overwriting the pick with the last candidate keeps a task from being drawn twice.
        candidates[pick] = candidates.back();
        candidates.pop_back();
    }
    return m_shown;
}

void TasksList::take_obj(const MaterialObj* obj)
{
    const int32_t task = take(obj);
    if (task < 0)
        return;
    // No refill is requested, so the shown set stays one smaller until request_refill is called.
    m_done.insert(task);
    m_shown.erase(task);
}

void TasksList::set_necessary_action(const NecessaryAction& action)
{
    if (&action != &m_necessary_action)
        m_necessary_action = action;
}

void TasksList::on_dyn_obj_next_state(const std::string& dyn_obj_id)
{
    if (dyn_obj_id == m_necessary_action.dyn_obj_id)
        m_necessary_action.clear();
}

} // namespace tovak::brakken::logic
