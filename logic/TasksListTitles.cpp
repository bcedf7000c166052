#include "logic/TasksListTitles.h"

#include "engine/app/toolbox/RuntimeRandom.h"
#include "library/Factory.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "library/StreamValues.h"
#include "logic/Game.h"
#include "logic/MaterialObj.h"

namespace tovak::brakken::logic {

namespace {

tovak::Factory<TasksListTitles> g_factory("class tovak::brakken::logic::TasksListTitles");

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
    drop_bad_indices();
}

int32_t TasksListTitles::take_index(const MaterialObj* obj)
{
    if (!obj || !obj->m_game)
        return -1;
    auto presentation = obj->m_game->objs_data().presentation(obj->presentation_name());
    if (!presentation)
        return -1;
    const std::set<int32_t>& shown = shown_tasks();
    for (int32_t i = 0; i < num_tasks(); ++i) {
        if (shown.count(i) && m_titles[static_cast<size_t>(i)] == presentation->m_title_key)
            return i;
    }
    return -1;
}

std::vector<MaterialObj*> TasksListTitles::task_objs(const std::vector<boost::shared_ptr<Obj>>& objs)
{
    std::vector<MaterialObj*> kept;
    for (const auto& obj : objs) {
        auto* material = dynamic_cast<MaterialObj*>(obj.get());
        if (material && is_task_obj(material))
            kept.push_back(material);
    }
    if (kept.empty())
        return {};
    return {kept[static_cast<size_t>(Engine::RuntimeRand()) % kept.size()]};
}

} // namespace tovak::brakken::logic
