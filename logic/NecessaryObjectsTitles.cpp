#include "logic/NecessaryObjectsTitles.h"

#include "library/Factory.h"
#include "library/IStream.h"
#include "library/Logger.h"
#include "library/OStream.h"
#include "library/StreamValues.h"
#include "logic/FillCheck.h"
#include "logic/Game.h"
#include "logic/LevelDocument.h"
#include "logic/Selection.h"
#include "logic/TasksListTitles.h"

#include <algorithm>
#include <boost/make_shared.hpp>

namespace tovak::brakken::logic {

namespace {

tovak::Factory<NecessaryObjectsTitles> g_factory("class tovak::brakken::logic::NecessaryObjectsTitles");

} // namespace

void NecessaryObjectsTitles::write(io::OStream& stream) const
{
    NecessaryObjects::write(stream);
    stream.put8(0);
    io::write_sequence(stream, m_titles);
}

void NecessaryObjectsTitles::read(io::IStream& stream)
{
    m_titles.clear();
    NecessaryObjects::read(stream);
    uint8_t version = 0;
    if (stream.get8(version))
        io::read_sequence<std::string>(stream, m_titles, 4);
}

void NecessaryObjectsTitles::load(const LevelDocument& document, const std::string& path)
{
    NecessaryObjects::load(document, path);
    m_titles.clear();
    for (size_t n = 0;; ++n) {
        const std::string key = path + "/@obj" + std::to_string(n);
        if (!document.value_exist(key))
            break;
        m_titles.push_back(document.get_string(key));
    }
}

bool NecessaryObjectsTitles::validate(const ObjsDataManager& objects)
{
    for (const std::string& title : m_titles) {
        if (objects.objs_with_title(title, false, true).empty()) {
            info_log << "\xcd\xe5 \xed\xe0\xe9\xe4\xe5\xed \xee\xe1\xfa\xe5\xea\xf2 c item = false \xe8 title = "
                     << title << "\n";
            return false;
        }
    }
    return true;
}

bool NecessaryObjectsTitles::can_fill(Game& game, const std::vector<Place>& places)
{
    const ObjsDataManager& objects = game.objs_data();
    std::list<std::string> open = m_titles;
    SparePool pool = make_spare_pool(objects);
    std::vector<Place> free_places;
    for (const Place& place : places) {
        if (place.m_obj_name.empty()) {
            free_places.push_back(place);
            continue;
        }
        const std::string title = obj_title(objects, place.m_obj_name);
        auto found = std::find(open.begin(), open.end(), title);
        if (!title.empty() && found != open.end()) {
            open.erase(found);
            erase_title_from_pool(objects, pool, title);
        } else {
            pool.erase(place.m_obj_name);
        }
    }
    std::vector<ObjDataList> required;
    for (const std::string& title : open)
        required.push_back(objects.objs_with_title(title, true, true));
    // Kept as the editor has always warned: fewer wanted tasks than listed titles count as a
    // filling that can fail.
    const uint32_t extra = m_num - static_cast<uint32_t>(m_titles.size());
    return FillCheck::run(objects, required, spare_pool_vector(pool), extra, free_places);
}

AutoMarkingResult NecessaryObjectsTitles::fill(Game& game, std::vector<Place> places, float percentage)
{
    const ObjsDataManager& objects = game.objs_data();
    const size_t total = places.size();
    auto tasks = boost::make_shared<TasksListTitles>();
    tasks->m_output_group = m_output_group;
    SparePool pool = make_spare_pool(objects);
    std::vector<ObjPlacement> placements;

    for (const std::string& title : m_titles) {
        if (places.empty())
            break;
        std::string chosen;
        int32_t place_index = -1;
        for (size_t i = 0; i < places.size(); ++i) {
            if (!places[i].m_obj_name.empty() && obj_title(objects, places[i].m_obj_name) == title) {
                chosen = places[i].m_obj_name;
                place_index = static_cast<int32_t>(i);
                break;
            }
        }
        if (place_index < 0 && count_free_places(places) > 0) {
            FreePlaceChoice choice = choose_by_title(objects, places, title);
            if (choice.found) {
                chosen = choice.name;
                place_index = choice.place;
            }
        }
        if (place_index < 0)
            continue;
        tasks->m_titles.push_back(title);
        erase_title_from_pool(objects, pool, title);
        placements.push_back(ObjPlacement::from_place(chosen, places[static_cast<size_t>(place_index)], 0));
        remove_by_last(places, static_cast<size_t>(place_index));
    }

    place_pre_filled(placements, pool, places);

    SparePoolVector spares = spare_pool_vector(pool);
    while (!spares.empty() && !places.empty() && tasks->m_titles.size() < m_num) {
        SparePlacement placed = place_random_spare(objects, placements, spares, places, 1);
        if (!placed.object)
            break;
        const std::string title = obj_title(objects, placed.object->m_name);
        tasks->m_titles.push_back(title);
        erase_title_from_pool(objects, spares, title);
    }

    fill_by_percentage(objects, placements, spares, places, total, percentage);
    return {std::move(placements), tasks};
}

} // namespace tovak::brakken::logic
