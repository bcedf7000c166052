/*
 * Builds the pool of spare catalogue objects, thins it out, and draws objects from it for the free
 * places of a level. A pool starts as a map keyed by object name, which suits removal by name, and
 * is turned into a vector for drawing by index. Placing an object takes its place out of the list,
 * and its entry out of the pool, so nothing is used twice. Removal from the vectors swaps in the
 * last element, so indices into them do not survive a placement.
 */
#include "logic/Selection.h"

#include "engine/toolbox/RuntimeRandom.h"
#include "logic/KeysHolder.h"
#include "logic/ObjsDataManager.h"

namespace tovak::brakken::logic {

namespace {

template <class Match>
void erase_from_vector(SparePoolVector& pool, Match match)
{
    // Runs from the back because a removal moves the last entry into position i. That entry has a
    // higher index and was already tested, so none is skipped.
    for (size_t i = pool.size(); i-- > 0;) {
        if (match(*pool[i]))
            remove_by_last(pool, i);
    }
}

} // namespace

// A count of 0 would divide by zero; the callers here check that their list is not empty before
// drawing.
size_t random_index(size_t count) { return static_cast<size_t>(Engine::RuntimeRand()) % count; }

SparePool make_spare_pool(const ObjsDataManager& objects) { return make_spare_pool(objects, KeysHolder()); }

SparePool make_spare_pool(const ObjsDataManager& objects, const KeysHolder& keys)
{
    SparePool pool;
    // emplace keeps the first object when two share a name.
    for (const auto& object : objects.objs_with_keys(keys, true, true))
        pool.emplace(object->m_name, object);
    return pool;
}

SparePoolVector spare_pool_vector(const SparePool& pool)
{
    SparePoolVector result;
    result.reserve(pool.size());
    // The map is walked in name order, so the same pool gives the same vector order and a draw
    // depends only on the generator.
    for (const auto& entry : pool)
        result.push_back(entry.second);
    return result;
}

void erase_title_from_pool(const ObjsDataManager& objects, SparePool& pool, const std::string& title)
{
    for (const auto& object : objects.objs_with_title(title, false, false))
        pool.erase(object->m_name);
}

void erase_title_from_pool(const ObjsDataManager& objects, SparePoolVector& pool, const std::string& title)
{
    // An object whose presentation is not catalogued never matches and stays in the pool.
    erase_from_vector(pool, [&](const ObjData& object) {
        auto presentation = objects.presentation(object.presentation_name());
        return presentation && presentation->m_title_key == title;
    });
}

void erase_presentation_from_pool(SparePoolVector& pool, const std::string& name)
{
    erase_from_vector(pool, [&](const ObjData& object) { return object.presentation_name() == name; });
}

void erase_presentation_from_pool(const ObjsDataManager& objects, SparePool& pool, const std::string& name)
{
    for (const auto& object : objects.objs_with_presentation(name, false, false))
        pool.erase(object->m_name);
}

void erase_keys_from_pool(const ObjsDataManager& objects, SparePool& pool, const KeysHolder& keys)
{
    std::erase_if(pool, [&](const auto& entry) { return entry.second->contain_keys(objects, keys); });
}

boost::shared_ptr<PresentationData> obj_presentation_data(const ObjsDataManager& objects, const std::string& name)
{
    auto object = objects.obj_data(name);
    return object ? objects.presentation(object->presentation_name()) : nullptr;
}

std::string obj_title(const ObjsDataManager& objects, const std::string& name)
{
    auto presentation = obj_presentation_data(objects, name);
    return presentation ? presentation->m_title_key : std::string();
}

bool fits(const ObjsDataManager& objects, const ObjData& object, const Place& place)
{
    return object.contain_keys(objects, place.m_keys);
}

size_t count_free_places(const std::vector<Place>& places)
{
    size_t count = 0;
    for (const Place& place : places)
        count += place.m_obj_name.empty() ? 1 : 0;
    return count;
}

FreePlaceChoice choose_for_free_place(const ObjsDataManager& objects,
    const std::vector<boost::shared_ptr<ObjData>>& candidates, const std::vector<Place>& places)
{
    struct Option {
        int32_t place;
        std::vector<const ObjData*> fitting;
    };
    // The place is drawn before the object, so each usable place has about the same chance however
    // many objects fit it. If one place fits 1 candidate and another fits 3, the first candidate
    // comes up about half the time and each of the others about one time in six.
    std::vector<Option> options;
    for (size_t i = 0; i < places.size(); ++i) {
        if (!places[i].m_obj_name.empty())
            continue;
        // Keeps the index into `places`, since `options` skips taken and unfillable places and is
        // numbered differently. The fitting pointers are borrowed from `candidates`, which
        // outlives this call.
        Option option{static_cast<int32_t>(i), {}};
        for (const auto& candidate : candidates) {
            if (fits(objects, *candidate, places[i]))
                option.fitting.push_back(candidate.get());
        }
        // Leaving out places without a fitting candidate also keeps the second draw below from
        // getting a count of 0.
        if (!option.fitting.empty())
            options.push_back(std::move(option));
    }
    if (options.empty())
        return {};
    const Option& option = options[random_index(options.size())];
    return {true, option.place, option.fitting[random_index(option.fitting.size())]->m_name};
}

FreePlaceChoice choose_by_title(
    const ObjsDataManager& objects, const std::vector<Place>& places, const std::string& title)
{
    return choose_for_free_place(objects, objects.objs_with_title(title, false, true), places);
}

FreePlaceChoice choose_by_presentation(
    const ObjsDataManager& objects, const std::vector<Place>& places, const std::string& name)
{
    return choose_for_free_place(objects, objects.objs_with_presentation(name, false, true), places);
}

SparePlacement place_random_spare(const ObjsDataManager& objects, std::vector<ObjPlacement>& placements,
    SparePoolVector& pool, std::vector<Place>& places, int32_t count)
{
    // Each pass either drops an entry or places one and returns, so the loop ends.
    while (!pool.empty() && !places.empty()) {
        const size_t entry = random_index(pool.size());
        std::vector<size_t> fitting;
        for (size_t i = 0; i < places.size(); ++i) {
            if (fits(objects, *pool[entry], places[i]))
                fitting.push_back(i);
        }
        if (fitting.empty()) {
            remove_by_last(pool, entry);
            continue;
        }
        const size_t chosen = fitting[random_index(fitting.size())];
        // The object and place are copied out before the removals below, which overwrite or
        // destroy those elements.
        SparePlacement result{pool[entry], places[chosen]};
        for (int32_t window = 0; window < count; ++window)
            placements.push_back(ObjPlacement::from_place(result.object->m_name, result.place, window));
        remove_by_last(places, chosen);
        remove_by_last(pool, entry);
        return result;
    }
    return {};
}

void place_pre_filled(std::vector<ObjPlacement>& placements, SparePool& pool, std::vector<Place>& places)
{
    // The index moves on only past a free place. After a removal the former last place sits at i
    // and has to be looked at too.
    for (size_t i = 0; i < places.size();) {
        if (places[i].m_obj_name.empty()) {
            ++i;
            continue;
        }
        placements.push_back(ObjPlacement::from_place(places[i].m_obj_name, places[i], 0));
        pool.erase(places[i].m_obj_name);
        remove_by_last(places, i);
    }
}

void fill_by_percentage(const ObjsDataManager& objects, std::vector<ObjPlacement>& placements, SparePoolVector& pool,
    std::vector<Place>& places, size_t total, float percentage)
{
    // The taken share is worked out anew from the places left, so places filled before this call
    // count as well. With `total` 20, 15 left and 50 percent, 5/20 is below 0.5 and filling goes
    // on until 10 are left. `total` must be at least the number of places, or the unsigned
    // subtraction wraps. A call that finds no fit empties the pool, which also ends the loop.
    while (!pool.empty() && !places.empty()
        && percentage * 0.01f > static_cast<float>(total - places.size()) / static_cast<float>(total))
        place_random_spare(objects, placements, pool, places, 1);
}

} // namespace tovak::brakken::logic
