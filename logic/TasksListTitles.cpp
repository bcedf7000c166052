/*
 * Matches objects to shown tasks by title, using one lookup both for testing an object and for
 * taking it. Taking leaves the titles in place, so a task's index stays its position in the list.
 */
#include "logic/TasksListTitles.h"

#include "library/Factory.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "library/StreamValues.h"
#include "logic/TaskObjLookups.h"
#include "logic/TaskObjs.h"

namespace tovak::brakken::logic {

namespace {

tovak::Factory<TasksListTitles> g_tasks_list_titles_factory("class tovak::brakken::logic::TasksListTitles");

} // namespace

void TasksListTitles::write(io::OStream& stream) const
{
    stream.put8(0);
    TasksList::write(stream);
    io::write_sequence(stream, m_titles);
}

void TasksListTitles::read(io::IStream& stream)
{
    uint8_t version = 0;
    stream.get8(version);
    TasksList::read(stream);
    io::read_sequence<std::string>(stream, m_titles, 4);
    // Comes after the titles are read, when num_tasks() already reports the restored list.
    drop_bad_indices();
}

int32_t TasksListTitles::take_index(const MaterialObj* obj) { return first_shown_title(*this, m_titles, obj); }

std::vector<MaterialObj*> TasksListTitles::task_objs(const std::vector<boost::shared_ptr<Obj>>& objs)
{
    return random_task_obj(*this, objs);
}

} // namespace tovak::brakken::logic
