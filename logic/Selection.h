#pragma once
// The random choices every play mode's filling is made of: the pool of spare catalogue objects,
// the choice of an object for a free place, the random placement of spares and the filling up to
// the level's percentage. Draws come from the run-time generator the game seeds.
#include "logic/ObjData.h"
#include "logic/ObjPlacement.h"
#include "logic/Place.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tovak::brakken::logic {

class KeysHolder;
class ObjsDataManager;
class PresentationData;

using SparePool = std::map<std::string, boost::shared_ptr<ObjData>>;
using SparePoolVector = std::vector<boost::shared_ptr<ObjData>>;

// Randomable catalogue objects that are no items (with those keys).
SparePool make_spare_pool(const ObjsDataManager& objects);
SparePool make_spare_pool(const ObjsDataManager& objects, const KeysHolder& keys);
SparePoolVector spare_pool_vector(const SparePool& pool);

// A draw below `count` (not 0) from the run-time generator.
size_t random_index(size_t count);
void erase_title_from_pool(const ObjsDataManager& objects, SparePool& pool, const std::string& title);
// Moves the last entry into each removed one's position.
void erase_title_from_pool(const ObjsDataManager& objects, SparePoolVector& pool, const std::string& title);
void erase_presentation_from_pool(SparePoolVector& pool, const std::string& name);
void erase_presentation_from_pool(const ObjsDataManager& objects, SparePool& pool, const std::string& name);
void erase_keys_from_pool(const ObjsDataManager& objects, SparePool& pool, const KeysHolder& keys);

// The title of the object's presentation; empty when the object or its presentation is not
// catalogued.
std::string obj_title(const ObjsDataManager& objects, const std::string& name);
// Null when the object or its presentation is not catalogued.
boost::shared_ptr<PresentationData> obj_presentation_data(const ObjsDataManager& objects, const std::string& name);

bool fits(const ObjsDataManager& objects, const ObjData& object, const Place& place);
size_t count_free_places(const std::vector<Place>& places);

struct FreePlaceChoice {
    bool found = false;
    int32_t place = 0;
    std::string name;
};
// A random free place that some candidate fits, then a random candidate fitting it.
FreePlaceChoice choose_for_free_place(const ObjsDataManager& objects,
    const std::vector<boost::shared_ptr<ObjData>>& candidates, const std::vector<Place>& places);
FreePlaceChoice choose_by_title(
    const ObjsDataManager& objects, const std::vector<Place>& places, const std::string& title);
FreePlaceChoice choose_by_presentation(
    const ObjsDataManager& objects, const std::vector<Place>& places, const std::string& name);

struct SparePlacement {
    boost::shared_ptr<ObjData> object; // null when nothing was placed
    Place place;
};
// Draws pool entries until one fits a remaining place; places it there `count` times (windows 0
// to count - 1) and takes the place and the entry out. Entries that fit nowhere are dropped.
SparePlacement place_random_spare(const ObjsDataManager& objects, std::vector<ObjPlacement>& placements,
    SparePoolVector& pool, std::vector<Place>& places, int32_t count);

// Removes the entry by moving the last one into its position.
template <class T>
void remove_by_last(std::vector<T>& values, size_t index)
{
    if (index + 1 != values.size())
        values[index] = std::move(values.back());
    values.pop_back();
}

// Every place still holding an object becomes a placement (window 0), its name leaves the pool and
// the place leaves the list.
void place_pre_filled(std::vector<ObjPlacement>& placements, SparePool& pool, std::vector<Place>& places);
// Spares into the remaining places until the percentage of `total` places is taken.
void fill_by_percentage(const ObjsDataManager& objects, std::vector<ObjPlacement>& placements, SparePoolVector& pool,
    std::vector<Place>& places, size_t total, float percentage);

} // namespace tovak::brakken::logic
