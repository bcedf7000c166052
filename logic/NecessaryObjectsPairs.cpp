/*
 * Makes pairs of objects that share a title. Listed titles are tried first, then random title
 * groups until the wanted number of tasks is reached; search_pair works on the shared lists of
 * places, placements and tasks. Pre-filled places still left over and the percentage follow, so
 * pairs get the first choice of places. The editor's check repeats the real filling and looks at
 * its result.
 */
#include "logic/NecessaryObjectsPairs.h"

#include "library/Factory.h"
#include "library/StreamValues.h"
#include "logic/Game.h"
#include "logic/NamedObjectsFill.h"
#include "logic/NumberedValues.h"
#include "logic/PairSearch.h"
#include "logic/Selection.h"
#include "logic/TasksListPairs.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::logic {

namespace {

Factory<NecessaryObjectsPairs> g_necessary_objects_pairs_factory("class tovak::brakken::logic::NecessaryObjectsPairs");

constexpr int kFillTrials = 20;

} // namespace

void NecessaryObjectsPairs::write(io::OStream& stream) const
{
    NecessaryObjects::write(stream);
    stream.put8(0);
    stream.put32(m_task_mode);
    io::write_value(stream, m_titles);
}

void NecessaryObjectsPairs::read(io::IStream& stream)
{
    NecessaryObjects::read(stream);
    uint8_t version = 0;
    stream.get8(version);
    stream.get32(m_task_mode);
    io::read_sequence<std::string>(stream, m_titles, 4);
}

void NecessaryObjectsPairs::load(const LevelDocument& document, const std::string& path)
{
    NecessaryObjects::load(document, path);
    const std::vector<std::string> titles = numbered_values(document, path + "/@obj");
    m_titles.assign(titles.begin(), titles.end());
}

bool NecessaryObjectsPairs::validate(const ObjsDataManager& objects)
{
    return validate_named(objects, ObjectName::title, m_titles);
}

bool NecessaryObjectsPairs::can_fill(Game& game, const std::vector<Place>& places)
{
    // A check by sampling: up to 20 random fillings, each on its own copy of places and with
    // percentage 0. One result whose task count differs from m_num is enough for false.
    for (int trial = 0; trial < kFillTrials; ++trial) {
        AutoMarkingResult result = fill(game, places, 0.0f);
        // The cast relies on fill creating a TasksListPairs.
        if (static_cast<const TasksListPairs&>(*result.tasks_list).m_titles.size() != m_num)
            return false;
    }
    return true;
}

AutoMarkingResult NecessaryObjectsPairs::fill(Game& game, std::vector<Place> places, float percentage)
{
    const ObjsDataManager& objects = game.objs_data();
    const size_t total = places.size();
    auto tasks = boost::make_shared<TasksListPairs>(m_task_mode);
    tasks->m_output_group = m_output_group;
    // Objects of pre-filled places stay in the pool while pairs are made, so that a pre-filled
    // object can be completed into a pair.
    SparePool pool = make_spare_pool(objects);
    std::vector<ObjPlacement> placements;

    for (const std::string& title : m_titles) {
        if (places.empty())
            break;
        const TitleGroups group{{title, objects.objs_with_title(title, true, true)}};
        // A listed title that finds no pair is not erased, so it can still be drawn in the random
        // rounds.
        if (search_pair(objects, group, places, placements, *tasks).found)
            erase_title_from_pool(objects, pool, title);
    }

    // The groups change only when a title leaves the pool, and then by that title's group.
    TitleGroups groups = group_by_title(objects, pool);
    // With m_num 6 and 4 listed pairs made, 2 more are sought; a pair needs two places, so fewer
    // than that ends the search.
    while (places.size() >= 2 && tasks->m_titles.size() < m_num) {
        const PairFound pair = search_pair(objects, groups, places, placements, *tasks);
        if (!pair.found)
            break;
        // By number, a title may form several pairs.
        if (m_task_mode == TasksListPairs::titles) {
            // Pool and groups lose the title together: the groups steer the next pair, the pool
            // feeds the spares used for the percentage.
            erase_title_from_pool(objects, pool, pair.title);
            groups.erase(pair.title);
        }
    }

    place_pre_filled(placements, pool, places);
    SparePoolVector spares = spare_pool_vector(pool);
    fill_by_percentage(objects, placements, spares, places, total, percentage);
    return {std::move(placements), tasks};
}

} // namespace tovak::brakken::logic
