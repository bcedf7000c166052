/*
 * Builds the two pictures of a differences level and reports how many differences it could make. A
 * fill first writes object names into free places until the percentage is reached, then walks over
 * the places once and emits one placement for a difference or two for a common object. Placed
 * objects leave the pool, so a random draw does not repeat one. The editor's check works on counts
 * without drawing.
 */
#include "logic/NecessaryObjectsDifferences.h"

#include "engine/toolbox/RuntimeRandom.h"
#include "library/Factory.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "logic/FillCheck.h"
#include "logic/Game.h"
#include "logic/Selection.h"
#include "logic/TasksListDifferences.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::logic {

namespace {

Factory<NecessaryObjectsDifferences> g_necessary_objects_differences_factory(
    "class tovak::brakken::logic::NecessaryObjectsDifferences");

// A random free place first, then a random pool object fitting it; places no object fits leave the
// list of free places.
bool fill_free_place(
    const ObjsDataManager& objects, SparePool& pool, std::vector<Place>& places, std::vector<size_t>& free_places)
{
    while (!pool.empty()) {
        if (free_places.empty())
            return false;
        const size_t drawn = random_index(free_places.size());
        Place& place = places[free_places[drawn]];
        // The place is used up whether or not an object fits, so each round shortens the list and
        // the loop ends. The reference points into places and outlives the removal.
        remove_by_last(free_places, drawn);
        std::vector<const ObjData*> fitting;
        for (const auto& [name, object] : pool) {
            if (fits(objects, *object, place))
                fitting.push_back(object.get());
        }
        if (fitting.empty())
            continue;
        place.m_obj_name = fitting[random_index(fitting.size())]->m_name;
        pool.erase(place.m_obj_name);
        return true;
    }
    return false;
}

// Whether the object may be a difference: no item, and takeable in its current look.
bool may_differ(const ObjsDataManager& objects, const ObjData& object)
{
    auto presentation = objects.presentation(object.presentation_name());
    return !object.m_item && presentation && presentation->m_takeable;
}

} // namespace

void NecessaryObjectsDifferences::write(io::OStream& stream) const
{
    NecessaryObjects::write(stream);
    // The mode has no fields of its own, but read must still consume this byte for what follows in
    // the stream to line up.
    stream.put8(0);
}

void NecessaryObjectsDifferences::read(io::IStream& stream)
{
    NecessaryObjects::read(stream);
    uint8_t version = 0;
    stream.get8(version);
}

AutoMarkingResult NecessaryObjectsDifferences::fill(Game& game, std::vector<Place> places, float percentage)
{
    const ObjsDataManager& objects = game.objs_data();
    SparePool pool = make_spare_pool(objects);
    std::vector<size_t> free_places;
    uint32_t filled = 0;
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i].m_obj_name.empty()) {
            free_places.push_back(i);
        } else {
            pool.erase(places[i].m_obj_name);
            ++filled;
        }
    }
    const float total = static_cast<float>(places.size());
    // With 20 places, 5 of them filled, and a percentage of 50, up to five more are filled, as 10
    // / 20 is no longer below 0.5. The call stands last because it does the placing.
    while (total > 0.0f && static_cast<float>(filled) / total < percentage * 0.01f
        && fill_free_place(objects, pool, places, free_places))
        ++filled;

    // Selection sampling: each eligible object becomes a difference with the chance of the
    // differences still needed among the objects still to come.
    std::vector<ObjPlacement> placements;
    uint32_t needed = m_num;
    uint32_t remaining = filled;
    for (const Place& place : places) {
        if (place.m_obj_name.empty() || !objects.obj_data_exist(place.m_obj_name))
            continue;
        const auto object = objects.obj_data(place.m_obj_name);
        const float r = static_cast<float>(Engine::RuntimeRand()) * (1.0f / 32767.0f);
        // With 3 needed among 10 the bound is 0.3, and after one is taken it is 2 / 9. An object
        // that may not differ still lowers remaining, which raises the bound for later ones. Here
        // remaining is at least 1, since filled counted this place.
        if (needed > 0 && r <= static_cast<float>(needed) / static_cast<float>(remaining)
            && may_differ(objects, *object)) {
            placements.push_back(
                ObjPlacement::from_place(place.m_obj_name, place, static_cast<int32_t>(Engine::RuntimeRand() % 2)));
            --needed;
        } else {
            placements.push_back(ObjPlacement::from_place(place.m_obj_name, place, 0));
            placements.push_back(ObjPlacement::from_place(place.m_obj_name, place, 1));
        }
        --remaining;
    }

    // The number really chosen: m_num 10 with 2 still needed gives 8. It cannot wrap, since needed
    // starts at m_num and only falls.
    auto tasks = boost::make_shared<TasksListDifferences>(m_num - needed);
    tasks->m_output_group = m_output_group;
    return {std::move(placements), tasks};
}

bool NecessaryObjectsDifferences::can_fill(Game& game, const std::vector<Place>& places)
{
    const ObjsDataManager& objects = game.objs_data();
    SparePool pool = make_spare_pool(objects);
    std::vector<Place> free_places;
    uint32_t pre_filled = 0;
    for (const Place& place : places) {
        if (place.m_obj_name.empty()) {
            free_places.push_back(place);
        } else {
            pool.erase(place.m_obj_name);
            ++pre_filled;
        }
    }
    // Returning here also keeps the unsigned subtraction below from wrapping; m_num 8 with 3
    // pre-filled asks for 5.
    if (pre_filled >= m_num)
        return true;
    return FillCheck::run(objects, {}, spare_pool_vector(pool), m_num - pre_filled, free_places);
}

} // namespace tovak::brakken::logic
