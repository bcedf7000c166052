/*
 * Chooses two places and an object of the same title for each, and turns them into placements and
 * a task. Titles already standing on two places are preferred; failing that, objects are matched
 * to free places by their keys. Each possible title becomes an option whose records pair a place
 * with its candidate objects, and random draws pick the option, the records and the objects. The
 * options borrow object pointers from the groups, which must outlive the search. Places,
 * placements and tasks are changed only once a pair is certain.
 */
#include "logic/PairSearch.h"

#include "logic/ObjsDataManager.h"
#include "logic/TasksListPairs.h"

#include <algorithm>
#include <map>
#include <set>

namespace tovak::brakken::logic {

namespace {

// A place that can hold one object of the pair, and the objects it may hold.
struct Record {
    // An index into the places, valid until one of them is removed.
    size_t place;
    std::vector<const ObjData*> objects;
};

struct Option {
    std::vector<Record> records;
    int32_t pre_filled = -1; // the record standing for the group's pre-filled place, if any
};

using Group = TitleGroups::mapped_type;

// Whether objects fit places, asked once per object and distinct key set: a level repeats a few
// key sets over many places, and the search asks every object of every title about every place.
class FitTable {
public:
    // Numbers the distinct key sets: places with keys {a}, {b}, {a} get sets 0, 1, 0. The table
    // keeps pointers into the places, so they must not change while it lives.
    FitTable(const ObjsDataManager& objects, const std::vector<Place>& places) : m_objects(objects)
    {
        m_place_sets.reserve(places.size());
        for (const Place& place : places) {
            auto [entry, added] = m_set_index.emplace(&place.m_keys.keys(), m_sets.size());
            if (added)
                m_sets.push_back(&place.m_keys);
            m_place_sets.push_back(entry->second);
        }
    }

    bool fits(const ObjData& object, size_t place)
    {
        // A row is made when its object is first asked about, with one cell per distinct key set:
        // -1 is not yet asked, 0 does not fit, 1 fits.
        std::vector<int8_t>& row = m_rows[&object];
        if (row.empty())
            row.assign(m_sets.size(), -1);
        int8_t& known = row[m_place_sets[place]];
        if (known < 0)
            known = object.contain_keys(m_objects, *m_sets[m_place_sets[place]]) ? 1 : 0;
        return known != 0;
    }

private:
    // Compares the sets' contents rather than their addresses; otherwise equal sets of different
    // places would not share a number.
    struct ByKeys {
        bool operator()(const std::set<std::string>* a, const std::set<std::string>* b) const { return *a < *b; }
    };

    const ObjsDataManager& m_objects;
    std::vector<const KeysHolder*> m_sets;
    std::map<const std::set<std::string>*, size_t, ByKeys> m_set_index;
    std::vector<size_t> m_place_sets;
    std::map<const ObjData*, std::vector<int8_t>> m_rows;
};

// The pointer is borrowed from the group, and null means the name is not in it.
const ObjData* named(const Group& group, const std::string& name)
{
    auto found = std::find_if(group.begin(), group.end(), [&](const auto& object) { return object->m_name == name; });
    return found == group.end() ? nullptr : found->get();
}

// Groups whose objects already stand on two pre-filled places or more.
std::vector<Option> pre_placed_options(const TitleGroups& groups, const std::vector<Place>& places)
{
    std::vector<Option> options;
    for (const auto& [title, group] : groups) {
        Option option;
        for (size_t i = 0; i < places.size(); ++i) {
            if (places[i].m_obj_name.empty())
                continue;
            // The record gets just the object standing there, so the later random draw has no
            // other choice for this place.
            if (const ObjData* object = named(group, places[i].m_obj_name))
                option.records.push_back({i, {object}});
        }
        if (option.records.size() >= 2)
            options.push_back(std::move(option));
    }
    return options;
}

// Groups whose objects fit two free places or more, counting the last pre-filled place of the group.
std::vector<Option> free_place_options(
    const ObjsDataManager& objects, const TitleGroups& groups, const std::vector<Place>& places)
{
    FitTable table(objects, places);
    std::vector<Option> options;
    for (const auto& [title, group] : groups) {
        Option option;
        for (size_t i = 0; i < places.size(); ++i) {
            if (!places[i].m_obj_name.empty()) {
                if (const ObjData* object = named(group, places[i].m_obj_name)) {
                    // This is a position among the records, not the places. search_pair comes here
                    // only when no group has two pre-filled places, so there it is set at most
                    // once per group.
                    option.pre_filled = static_cast<int32_t>(option.records.size());
                    option.records.push_back({i, {object}});
                }
                continue;
            }
            Record record{i, {}};
            for (const auto& object : group) {
                if (table.fits(*object, i))
                    record.objects.push_back(object.get());
            }
            if (!record.objects.empty())
                option.records.push_back(std::move(record));
        }
        // Two records are the least search_pair can work with: it draws the second from the count
        // less one.
        if (option.records.size() >= 2)
            options.push_back(std::move(option));
    }
    return options;
}

} // namespace

// Objects without presentation data have no title to be grouped under and are left out.
TitleGroups group_by_title(const ObjsDataManager& objects, const SparePool& pool)
{
    TitleGroups groups;
    for (const auto& [name, object] : pool) {
        if (auto presentation = obj_presentation_data(objects, name))
            groups[presentation->m_title_key].push_back(object);
    }
    return groups;
}

PairFound search_pair(const ObjsDataManager& objects, const TitleGroups& groups, std::vector<Place>& places,
    std::vector<ObjPlacement>& placements, TasksListPairs& tasks)
{
    std::vector<Option> options = pre_placed_options(groups, places);
    if (options.empty())
        options = free_place_options(objects, groups, places);
    // Nothing has been written yet, so a failed search leaves the places, placements and tasks as
    // they were.
    if (options.empty())
        return {};

    const Option& option = options[random_index(options.size())];
    const size_t count = option.records.size();
    // A pre-filled place is always part of the pair, so the object already standing there gets its
    // partner.
    const size_t first = option.pre_filled >= 0 ? static_cast<size_t>(option.pre_filled) : random_index(count);
    // Draws among the other records and steps over the first, so the two differ. With four records
    // and first 1, the draws 0, 1, 2 become 0, 2, 3.
    size_t second = random_index(count - 1);
    if (second >= first)
        ++second;
    const Record& a = option.records[first];
    const Record& b = option.records[second];
    const ObjData* object_a = a.objects[random_index(a.objects.size())];
    const ObjData* object_b = b.objects[random_index(b.objects.size())];

    const std::string title = obj_title(objects, object_a->m_name);
    // Both placements must be built before the removals below, while the two indices still name
    // their places.
    placements.push_back(ObjPlacement::from_place(object_a->m_name, places[a.place], 0));
    placements.push_back(ObjPlacement::from_place(object_b->m_name, places[b.place], 0));
    tasks.add_pair(title);
    // The higher index goes first, so that closing its gap cannot disturb the lower one: for
    // places 2 and 5, removing 5 leaves 2 where it was.
    remove_by_last(places, std::max(a.place, b.place));
    remove_by_last(places, std::min(a.place, b.place));
    return {true, title};
}

} // namespace tovak::brakken::logic
