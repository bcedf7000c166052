#include "logic/PairSearch.h"

#include "engine/app/toolbox/RuntimeRandom.h"
#include "logic/ObjsDataManager.h"
#include "logic/TasksListPairs.h"

#include <algorithm>

namespace tovak::brakken::logic {

namespace {

size_t draw(size_t count) { return static_cast<size_t>(Engine::RuntimeRand()) % count; }

// A place that can hold one object of the pair, and the objects it may hold.
struct Record {
    size_t place;
    std::vector<const ObjData*> objects;
};

struct Option {
    std::vector<Record> records;
    int32_t pre_filled = -1; // the record standing for the group's pre-filled place, if any
};

using Group = TitleGroups::mapped_type;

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
    std::vector<Option> options;
    for (const auto& [title, group] : groups) {
        Option option;
        for (size_t i = 0; i < places.size(); ++i) {
            if (!places[i].m_obj_name.empty()) {
                if (const ObjData* object = named(group, places[i].m_obj_name)) {
                    option.pre_filled = static_cast<int32_t>(option.records.size());
                    option.records.push_back({i, {object}});
                }
                continue;
            }
            Record record{i, {}};
            for (const auto& object : group) {
                if (fits(objects, *object, places[i]))
                    record.objects.push_back(object.get());
            }
            if (!record.objects.empty())
                option.records.push_back(std::move(record));
        }
        if (option.records.size() >= 2)
            options.push_back(std::move(option));
    }
    return options;
}

} // namespace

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
    if (options.empty())
        return {};

    const Option& option = options[draw(options.size())];
    const size_t count = option.records.size();
    const size_t first = option.pre_filled >= 0 ? static_cast<size_t>(option.pre_filled) : draw(count);
    size_t second = draw(count - 1);
    if (second >= first)
        ++second;
    const Record& a = option.records[first];
    const Record& b = option.records[second];
    const ObjData* object_a = a.objects[draw(a.objects.size())];
    const ObjData* object_b = b.objects[draw(b.objects.size())];

    const std::string title = obj_title(objects, object_a->m_name);
    placements.push_back(ObjPlacement::from_place(object_a->m_name, places[a.place], 0));
    placements.push_back(ObjPlacement::from_place(object_b->m_name, places[b.place], 0));
    tasks.add_pair(title);
    remove_by_last(places, std::max(a.place, b.place));
    remove_by_last(places, std::min(a.place, b.place));
    return {true, title};
}

} // namespace tovak::brakken::logic
