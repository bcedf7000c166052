/*
 * Matches objects to tasks by the name of the presentation they show at the moment of asking.
 * Testing an object and taking it give the same answer from one lookup, and neither removes a task
 * from the list. Angle and mirroring are stored with each task but play no part in the match.
 */
#include "logic/TasksListImages.h"

#include "library/Factory.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "logic/MaterialObj.h"
#include "logic/Place.h"
#include "logic/TaskObjs.h"

namespace tovak::brakken::logic {

namespace {
Factory<TasksListImages> g_tasks_list_images_factory("class tovak::brakken::logic::TasksListImages");
}

TasksListImages::Task TasksListImages::Task::on_place(const std::string& presentation_name, const Place& place)
{
    Task task{presentation_name};
    // A place with no presentations leaves the task at angle 0 and unmirrored; with several, only
    // the first counts.
    if (!place.m_presentations.empty()) {
        const ObjDrawingParams& params = place.m_presentations.front().m_params;
        task.angle = params.m_angle;
        task.mirror_x = params.m_mirror_h;
        task.mirror_y = params.m_mirror_v;
    }
    return task;
}

void TasksListImages::write(io::OStream& stream) const
{
    stream.put8(0);
    TasksList::write(stream);
    stream.put32(static_cast<int32_t>(m_tasks.size()));
    for (const Task& task : m_tasks) {
        if (!stream.good())
            break;
        stream.put8(0);
        stream.write_string(task.presentation_name);
        stream.put32(task.angle);
        stream.put8(task.mirror_x ? 1 : 0);
        stream.put8(task.mirror_y ? 1 : 0);
    }
}

void TasksListImages::read(io::IStream& stream)
{
    uint8_t version = 0;
    stream.get8(version);
    TasksList::read(stream);
    m_tasks.clear();
    int32_t count = 0;
    if (stream.read_count(count, 14)) {
        for (int32_t i = 0; i < count; ++i) {
            Task task;
            uint8_t mirror_x = 0, mirror_y = 0;
            // The reads stop at the first failure, and the task is added only when all five
            // succeeded, so no half-read task gets into the list.
            if (!stream.get8(version) || !stream.read_string(task.presentation_name) || !stream.get32(task.angle)
                || !stream.get8(mirror_x) || !stream.get8(mirror_y))
                break;
            task.mirror_x = mirror_x != 0;
            task.mirror_y = mirror_y != 0;
            m_tasks.push_back(std::move(task));
        }
    }
    drop_bad_indices();
}

int32_t TasksListImages::take_index(const MaterialObj* obj)
{
    if (!obj || m_tasks.empty())
        return -1;
    const std::string shows = obj->presentation_name();
    const std::set<int32_t>& shown = shown_tasks();
    // The set is walked in ascending order: when tasks 1 and 4 are shown and ask for the same
    // presentation, 1 is returned. The check against num_tasks() keeps an index beyond the list
    // from reading past its end.
    for (int32_t i : shown) {
        if (i < num_tasks() && m_tasks[static_cast<size_t>(i)].presentation_name == shows)
            return i;
    }
    return -1;
}

std::vector<MaterialObj*> TasksListImages::task_objs(const std::vector<boost::shared_ptr<Obj>>& objs)
{
    return random_task_obj(*this, objs);
}

} // namespace tovak::brakken::logic
