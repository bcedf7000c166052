/*
 * Fills places with objects picked by a shared name, and checks beforehand whether that can work.
 * The kind argument selects title or presentation in the small helpers, so the three public
 * functions hold the same logic for both. Filling passes through four stages that share one
 * shrinking list of places and one pool of spare objects: listed names, other pre-filled places,
 * random extras, percentage.
 */
#include "logic/NamedObjectsFill.h"

#include "library/Logger.h"
#include "logic/FillCheck.h"
#include "logic/ObjsDataManager.h"
#include "logic/Selection.h"

#include <algorithm>

namespace tovak::brakken::logic {

namespace {

// The name of the catalogue object of that data name; empty when it is not catalogued.
std::string name_of(const ObjsDataManager& objects, ObjectName kind, const std::string& obj_name)
{
    if (kind == ObjectName::title)
        return obj_title(objects, obj_name);
    const auto object = objects.obj_data(obj_name);
    return object ? object->presentation_name() : std::string();
}

std::string name_of(const ObjsDataManager& objects, ObjectName kind, const ObjData& object)
{
    return kind == ObjectName::title ? obj_title(objects, object.m_name) : object.presentation_name();
}

ObjDataList named(
    const ObjsDataManager& objects, ObjectName kind, const std::string& name, bool randomable, bool no_items)
{
    return kind == ObjectName::title ? objects.objs_with_title(name, randomable, no_items)
                                     : objects.objs_with_presentation(name, randomable, no_items);
}

void erase_named(const ObjsDataManager& objects, ObjectName kind, SparePool& pool, const std::string& name)
{
    if (kind == ObjectName::title)
        erase_title_from_pool(objects, pool, name);
    else
        erase_presentation_from_pool(objects, pool, name);
}

void erase_named(const ObjsDataManager& objects, ObjectName kind, SparePoolVector& pool, const std::string& name)
{
    if (kind == ObjectName::title)
        erase_title_from_pool(objects, pool, name);
    else
        erase_presentation_from_pool(pool, name);
}

} // namespace

bool validate_named(const ObjsDataManager& objects, ObjectName kind, const std::list<std::string>& names)
{
    for (const std::string& name : names) {
        if (named(objects, kind, name, false, true).empty()) {
            info_log << "\xcd\xe5 \xed\xe0\xe9\xe4\xe5\xed \xee\xe1\xfa\xe5\xea\xf2 c item = false \xe8 "
                     << (kind == ObjectName::title ? "title" : "presentation_name") << " = " << name << "\n";
            return false;
        }
    }
    return true;
}

bool can_fill_named(const ObjsDataManager& objects, ObjectName kind, const std::list<std::string>& names, uint32_t num,
    const std::vector<Place>& places)
{
    // One pre-filled place strikes one entry, so a name listed twice needs two such places before
    // it stops being required.
    std::list<std::string> open = names;
    SparePool pool = make_spare_pool(objects);
    std::vector<Place> free_places;
    for (const Place& place : places) {
        if (place.m_obj_name.empty()) {
            free_places.push_back(place);
            continue;
        }
        const std::string name = name_of(objects, kind, place.m_obj_name);
        auto found = std::find(open.begin(), open.end(), name);
        // name_of can return an empty name for an uncatalogued object, and that must not strike an
        // entry.
        if (!name.empty() && found != open.end()) {
            open.erase(found);
            // A met name is erased from the pool as a whole, while an object of an unlisted name,
            // below, takes out only itself.
            erase_named(objects, kind, pool, name);
        } else {
            pool.erase(place.m_obj_name);
        }
    }
    std::vector<ObjDataList> required;
    for (const std::string& name : open)
        required.push_back(named(objects, kind, name, true, true));
    // Kept as the editor has always warned: fewer wanted tasks than listed names count as a filling
    // that can fail.
    const uint32_t extra = num - static_cast<uint32_t>(names.size());
    return FillCheck::run(objects, required, spare_pool_vector(pool), extra, free_places);
}

std::vector<ObjPlacement> fill_named(const ObjsDataManager& objects, ObjectName kind,
    const std::list<std::string>& names, uint32_t num, std::vector<Place> places, float percentage,
    const std::function<void(const std::string& name, const Place& place)>& add_task)
{
    // Taken before places shrinks, because the percentage refers to the level's full number of
    // places.
    const size_t total = places.size();
    SparePool pool = make_spare_pool(objects);
    std::vector<ObjPlacement> placements;
    uint32_t tasks = 0;

    for (const std::string& name : names) {
        if (places.empty())
            break;
        std::string chosen;
        int32_t place_index = -1;
        for (size_t i = 0; i < places.size(); ++i) {
            if (!places[i].m_obj_name.empty() && name_of(objects, kind, places[i].m_obj_name) == name) {
                chosen = places[i].m_obj_name;
                place_index = static_cast<int32_t>(i);
                break;
            }
        }
        // A free place is tried only when no pre-filled place already shows the name.
        if (place_index < 0 && count_free_places(places) > 0) {
            FreePlaceChoice choice = choose_for_free_place(objects, named(objects, kind, name, false, true), places);
            if (choice.found) {
                chosen = choice.name;
                place_index = choice.place;
            }
        }
        // A name without a place gets no task and does not raise the count, so a random extra can
        // make up for it.
        if (place_index < 0)
            continue;
        // A reference into places, so the task and the placement must be made from it before the
        // entry is removed.
        const Place& place = places[static_cast<size_t>(place_index)];
        add_task(name, place);
        ++tasks;
        erase_named(objects, kind, pool, name);
        placements.push_back(ObjPlacement::from_place(chosen, place, 0));
        remove_by_last(places, static_cast<size_t>(place_index));
    }

    place_pre_filled(placements, pool, places);

    SparePoolVector spares = spare_pool_vector(pool);
    // With num 10 and 4 listed tasks made, up to 6 extras are drawn; running out of spares or
    // places, or a failed draw, ends this earlier.
    while (!spares.empty() && !places.empty() && tasks < num) {
        SparePlacement placed = place_random_spare(objects, placements, spares, places, 1);
        if (!placed.object)
            break;
        const std::string name = name_of(objects, kind, *placed.object);
        add_task(name, placed.place);
        ++tasks;
        // Takes the name out of the draw, so that two extras do not ask for the same one.
        erase_named(objects, kind, spares, name);
    }

    fill_by_percentage(objects, placements, spares, places, total, percentage);
    return placements;
}

} // namespace tovak::brakken::logic
