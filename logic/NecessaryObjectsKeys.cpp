/*
 * Fills a level from groups of objects chosen by shared keys and adds a task for each object a
 * group gets. Groups are served in order and compete for one shrinking list of places: a group
 * first claims matching pre-filled places, then place_group draws into free ones. What is left
 * over goes to the common steps for pre-filled places and the percentage. The editor's check makes
 * the same split between pre-filled and free places, but hands the open needs to GroupsFillCheck
 * in place of drawing.
 */
#include "logic/NecessaryObjectsKeys.h"

#include "library/Factory.h"
#include "library/IStream.h"
#include "library/Logger.h"
#include "library/OStream.h"
#include "logic/Game.h"
#include "logic/GroupsFillCheck.h"
#include "logic/LevelDocument.h"
#include "logic/NumberedValues.h"
#include "logic/Selection.h"
#include "logic/TasksListGroups.h"

#include <boost/make_shared.hpp>
#include <set>

namespace tovak::brakken::logic {

namespace {

Factory<NecessaryObjectsKeys> g_necessary_objects_keys_factory("class tovak::brakken::logic::NecessaryObjectsKeys");

// Places up to `remaining` objects of the group at random into the free places they fit: every
// object of the pass is drawn once before any is drawn again, and those already standing on the
// group's pre-filled places (absent from `unused`) come only in the later passes.
void place_group(const ObjsDataManager& objects, std::vector<ObjPlacement>& placements, TasksListGroups& tasks,
    const NecessaryObjectsKeys::Group& group, const SparePool& pool, const SparePool& unused,
    std::vector<Place>& places, uint32_t remaining)
{
    // Maps an object name to the indices of the free places it fits. The indices stay valid
    // because places is not changed until the draw is over; used records what is taken meanwhile.
    std::map<std::string, std::vector<size_t>> fitting;
    for (const auto& [name, object] : pool) {
        std::vector<size_t> indices;
        for (size_t i = 0; i < places.size(); ++i) {
            if (places[i].m_obj_name.empty() && fits(objects, *object, places[i]))
                indices.push_back(i);
        }
        if (!indices.empty())
            fitting.emplace(name, std::move(indices));
    }
    std::set<size_t> used;
    const size_t free_places = count_free_places(places);
    std::vector<std::string> candidates;
    // With fitting objects A and B, A already standing, 3 remaining and enough free places, the
    // first pass holds only B, and the next holds A and B in random order.
    for (const auto& entry : unused) {
        if (fitting.count(entry.first))
            candidates.push_back(entry.first);
    }
    while (remaining > 0 && !fitting.empty() && used.size() < free_places) {
        // The names in fitting come from pool, so while fitting is not empty this refill finds at
        // least one candidate and the random index below has a range to draw from.
        if (candidates.empty()) {
            for (const auto& entry : pool) {
                if (fitting.count(entry.first))
                    candidates.push_back(entry.first);
            }
        }
        const size_t pick = random_index(candidates.size());
        auto found = fitting.find(candidates[pick]);
        if (found != fitting.end()) {
            std::vector<size_t>& indices = found->second;
            // Places taken since the map was built are dropped only when the object is drawn; an
            // object left without a place leaves the map for good.
            std::erase_if(indices, [&](size_t index) { return used.count(index) != 0; });
            if (indices.empty()) {
                fitting.erase(found);
            } else {
                const size_t index = indices[random_index(indices.size())];
                placements.push_back(ObjPlacement::from_place(found->first, places[index], 0));
                tasks.add_group(group.m_title, group.m_keys);
                used.insert(index);
                --remaining;
            }
        }
        remove_by_last(candidates, pick);
    }
    // Highest index first: with 5 places and 1 and 4 used, removing 1 first would leave 4 entries
    // and make index 4 invalid.
    for (auto index = used.rbegin(); index != used.rend(); ++index)
        remove_by_last(places, *index);
}

} // namespace

void NecessaryObjectsKeys::write(io::OStream& stream) const
{
    NecessaryObjects::write(stream);
    stream.put8(0);
    stream.put32(static_cast<int32_t>(m_groups.size()));
    for (const Group& group : m_groups) {
        if (!stream.good())
            break;
        stream.put8(0);
        stream.write_string(group.m_title);
        stream.put32(group.m_num);
        group.m_keys.write(stream);
    }
}

void NecessaryObjectsKeys::read(io::IStream& stream)
{
    NecessaryObjects::read(stream);
    uint8_t version = 0;
    stream.get8(version);
    m_groups.clear();
    int32_t count = 0;
    if (!stream.read_count(count, 14))
        return;
    for (int32_t i = 0; i < count; ++i) {
        Group group;
        if (!stream.get8(version) || !stream.read_string(group.m_title) || !stream.get32(group.m_num))
            return;
        group.m_keys.read(stream);
        if (!stream.good())
            return;
        // Stored only after its keys were read without error, so a broken stream leaves whole
        // groups and no partial one.
        m_groups.push_back(std::move(group));
    }
}

void NecessaryObjectsKeys::load(const LevelDocument& document, const std::string& path)
{
    NecessaryObjects::load(document, path);
    m_groups.clear();
    for (size_t i = 0;; ++i) {
        const std::string group_path = path + "/group" + std::to_string(i);
        // The title decides whether a group exists; after group0 and group1, a missing group2 ends
        // the list even if there is a group3.
        if (!document.value_exist(group_path + "/@title"))
            break;
        Group& group = m_groups.emplace_back();
        group.m_title = document.get_string(group_path + "/@title");
        group.m_num = document.get_uint(group_path + "/@num", 0);
        for (const std::string& key : numbered_values(document, group_path + "/@key"))
            group.m_keys.add(key);
    }
}

bool NecessaryObjectsKeys::validate(const ObjsDataManager& objects)
{
    for (const Group& group : m_groups) {
        if (objects.objs_with_keys(group.m_keys, false, true).empty()) {
            info_log << "\xcd\xe5 \xed\xe0\xe9\xe4\xe5\xed \xee\xe1\xfa\xe5\xea\xf2 c item = false \xe8 keys = \n";
            group.m_keys.dump();
            return false;
        }
    }
    return true;
}

bool NecessaryObjectsKeys::can_fill(Game& game, const std::vector<Place>& places)
{
    const ObjsDataManager& objects = game.objs_data();
    std::vector<Place> free_places;
    for (const Place& place : places) {
        if (place.m_obj_name.empty())
            free_places.push_back(place);
    }
    // Shared by the groups, so a pre-filled place counts for one group at most.
    std::vector<bool> marked(places.size(), false);
    std::vector<GroupsFillCheck::Group> needing;
    for (const Group& group : m_groups) {
        GroupsFillCheck::Group check;
        // The objects and counts run in parallel: counts[k] is how many pre-filled places not
        // claimed by an earlier group hold objects[k]. The two must be shortened together.
        check.objects = objects.objs_with_keys(group.m_keys, true, true);
        check.counts.assign(check.objects.size(), 0);
        check.need = static_cast<int32_t>(group.m_num);
        for (size_t p = 0; p < places.size(); ++p) {
            if (marked[p] || places[p].m_obj_name.empty())
                continue;
            // Kept as the editor has always counted: the place goes to the first group holding its
            // object, even when that group needs no more.
            for (size_t k = check.objects.size(); k-- > 0;) {
                if (check.objects[k]->m_name != places[p].m_obj_name)
                    continue;
                marked[p] = true;
                ++check.counts[k];
                if (check.need > 0)
                    --check.need;
                break;
            }
        }
        // An object that fits no free place is never drawn into the level: the group spreads
        // what it still needs over the others.
        for (size_t k = check.objects.size(); k-- > 0;) {
            // The walk runs backwards so that an erase does not move an entry still to be visited.
            // It comes after the counting because a pre-filled object lowers the need even if it
            // fits no free place.
            if (candidate_places(objects, {check.objects[k]}, free_places).empty()) {
                check.objects.erase(check.objects.begin() + static_cast<std::ptrdiff_t>(k));
                check.counts.erase(check.counts.begin() + static_cast<std::ptrdiff_t>(k));
            }
        }
        // A group of 3 with one pre-filled place still needs 2; if none of its objects fits a free
        // place, that cannot be met.
        if (check.need > 0 && check.objects.empty())
            return false;
        if (check.need > 0)
            needing.push_back(std::move(check));
    }
    return GroupsFillCheck::run(objects, needing, free_places);
}

AutoMarkingResult NecessaryObjectsKeys::fill(Game& game, std::vector<Place> places, float percentage)
{
    const ObjsDataManager& objects = game.objs_data();
    const size_t total = places.size();
    auto tasks = boost::make_shared<TasksListGroups>();
    tasks->m_output_group = m_output_group;
    SparePool pool = make_spare_pool(objects);
    std::vector<ObjPlacement> placements;

    for (const Group& group : m_groups) {
        // Built afresh from the catalogue, not from pool, so objects used for an earlier group can
        // serve this one too.
        const SparePool group_pool = make_spare_pool(objects, group.m_keys);
        SparePool unused = group_pool;
        uint32_t remaining = group.m_num;
        for (size_t i = 0; i < places.size() && remaining > 0;) {
            const std::string& name = places[i].m_obj_name;
            const auto data = name.empty() ? nullptr : objects.obj_data(name);
            if (!data || !data->contain_keys(objects, group.m_keys)) {
                ++i;
                continue;
            }
            placements.push_back(ObjPlacement::from_place(name, places[i], 0));
            tasks->add_group(group.m_title, group.m_keys);
            pool.erase(name);
            unused.erase(name);
            // Must follow the erasures, as name refers into places. The index stays put because
            // another place may now stand at it.
            remove_by_last(places, i);
            --remaining;
        }
        place_group(objects, placements, *tasks, group, group_pool, unused, places, remaining);
        // Takes the group's remaining objects out of the later percentage filling, where they
        // would match the keys without having a task.
        erase_keys_from_pool(objects, pool, group.m_keys);
    }

    place_pre_filled(placements, pool, places);
    SparePoolVector spares = spare_pool_vector(pool);
    fill_by_percentage(objects, placements, spares, places, total, percentage);
    return {std::move(placements), tasks};
}

} // namespace tovak::brakken::logic
