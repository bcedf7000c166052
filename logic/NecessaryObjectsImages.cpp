#include "logic/NecessaryObjectsImages.h"

#include "library/Factory.h"
#include "library/IStream.h"
#include "library/Logger.h"
#include "library/OStream.h"
#include "logic/FillCheck.h"
#include "logic/Game.h"
#include "logic/NumberedValues.h"
#include "logic/Selection.h"
#include "logic/TasksListImages.h"

#include <algorithm>
#include <boost/make_shared.hpp>

namespace tovak::brakken::logic {

namespace {

Factory<NecessaryObjectsImages> g_factory("class tovak::brakken::logic::NecessaryObjectsImages");

// The presentation of the catalogue object of that name; empty when it is not catalogued.
std::string presentation_of(const ObjsDataManager& objects, const std::string& name)
{
    const auto object = objects.obj_data(name);
    return object ? object->presentation_name() : std::string();
}

} // namespace

void NecessaryObjectsImages::write(io::OStream& stream) const
{
    NecessaryObjects::write(stream);
    stream.put8(0);
    stream.put32(m_image_type);
    stream.put32(static_cast<int32_t>(m_presentation_names.size()));
    for (const std::string& name : m_presentation_names) {
        if (!stream.good())
            break;
        stream.write_string(name);
    }
}

void NecessaryObjectsImages::read(io::IStream& stream)
{
    NecessaryObjects::read(stream);
    uint8_t version = 0;
    stream.get8(version);
    stream.get32(m_image_type);
    m_presentation_names.clear();
    int32_t count = 0;
    if (!stream.read_count(count, 4))
        return;
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        if (!stream.read_string(name))
            return;
        m_presentation_names.push_back(std::move(name));
    }
}

void NecessaryObjectsImages::load(const LevelDocument& document, const std::string& path)
{
    NecessaryObjects::load(document, path);
    const std::vector<std::string> names = numbered_values(document, path + "/@obj");
    m_presentation_names.assign(names.begin(), names.end());
}

bool NecessaryObjectsImages::validate(const ObjsDataManager& objects)
{
    for (const std::string& name : m_presentation_names) {
        if (objects.objs_with_presentation(name, false, true).empty()) {
            info_log
                << "\xcd\xe5 \xed\xe0\xe9\xe4\xe5\xed \xee\xe1\xfa\xe5\xea\xf2 c item = false \xe8 presentation_name = "
                << name << "\n";
            return false;
        }
    }
    return true;
}

bool NecessaryObjectsImages::can_fill(Game& game, const std::vector<Place>& places)
{
    const ObjsDataManager& objects = game.objs_data();
    std::list<std::string> open = m_presentation_names;
    SparePool pool = make_spare_pool(objects);
    std::vector<Place> free_places;
    for (const Place& place : places) {
        if (place.m_obj_name.empty()) {
            free_places.push_back(place);
            continue;
        }
        const std::string look = presentation_of(objects, place.m_obj_name);
        auto found = std::find(open.begin(), open.end(), look);
        if (!look.empty() && found != open.end()) {
            open.erase(found);
            erase_presentation_from_pool(objects, pool, look);
        } else {
            pool.erase(place.m_obj_name);
        }
    }
    std::vector<ObjDataList> required;
    for (const std::string& look : open)
        required.push_back(objects.objs_with_presentation(look, true, true));
    // Kept as the editor has always warned: fewer wanted tasks than listed looks count as a filling
    // that can fail.
    const uint32_t extra = m_num - static_cast<uint32_t>(m_presentation_names.size());
    return FillCheck::run(objects, required, spare_pool_vector(pool), extra, free_places);
}

AutoMarkingResult NecessaryObjectsImages::fill(Game& game, std::vector<Place> places, float percentage)
{
    const ObjsDataManager& objects = game.objs_data();
    const size_t total = places.size();
    auto tasks = boost::make_shared<TasksListImages>();
    tasks->m_output_group = m_output_group;
    SparePool pool = make_spare_pool(objects);
    std::vector<ObjPlacement> placements;

    for (const std::string& look : m_presentation_names) {
        if (places.empty())
            break;
        std::string chosen;
        int32_t place_index = -1;
        for (size_t i = 0; i < places.size(); ++i) {
            if (!places[i].m_obj_name.empty() && presentation_of(objects, places[i].m_obj_name) == look) {
                chosen = places[i].m_obj_name;
                place_index = static_cast<int32_t>(i);
                break;
            }
        }
        if (place_index < 0 && count_free_places(places) > 0) {
            FreePlaceChoice choice = choose_by_presentation(objects, places, look);
            if (choice.found) {
                chosen = choice.name;
                place_index = choice.place;
            }
        }
        if (place_index < 0)
            continue;
        const Place& place = places[static_cast<size_t>(place_index)];
        tasks->m_tasks.push_back(TasksListImages::Task::on_place(look, place));
        placements.push_back(ObjPlacement::from_place(chosen, place, 0));
        erase_presentation_from_pool(objects, pool, look);
        remove_by_last(places, static_cast<size_t>(place_index));
    }

    place_pre_filled(placements, pool, places);

    SparePoolVector spares = spare_pool_vector(pool);
    while (!spares.empty() && !places.empty() && tasks->m_tasks.size() < m_num) {
        SparePlacement placed = place_random_spare(objects, placements, spares, places, 1);
        if (!placed.object)
            break;
        const std::string look = placed.object->presentation_name();
        tasks->m_tasks.push_back(TasksListImages::Task::on_place(look, placed.place));
        erase_presentation_from_pool(spares, look);
    }

    fill_by_percentage(objects, placements, spares, places, total, percentage);
    return {std::move(placements), tasks};
}

} // namespace tovak::brakken::logic
