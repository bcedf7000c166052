/*
 * Runs the pairs mode in two ways chosen by the stored task mode. By titles, an object is matched
 * to a shown title and each found pair completes that title's task. By number there is a single
 * task, with index 0, which completes when the count of pairs left reaches 0. Tips follow the same
 * split: both ways gather candidate pairs first and then draw one at random.
 */
#include "logic/TasksListPairs.h"

#include "engine/toolbox/RuntimeRandom.h"
#include "library/Factory.h"
#include "library/StreamValues.h"
#include "logic/MaterialObj.h"
#include "logic/TaskObjLookups.h"

#include <utility>

namespace tovak::brakken::logic {

namespace {

Factory<TasksListPairs> g_tasks_list_pairs_factory("class tovak::brakken::logic::TasksListPairs");

using Pair = std::pair<MaterialObj*, MaterialObj*>;

std::vector<MaterialObj*> random_pair(const std::vector<Pair>& candidates)
{
    // Must come before the draw, since a remainder by a size of 0 is undefined. The cast to an
    // unsigned type keeps the remainder within the list.
    if (candidates.empty())
        return {};
    const Pair& chosen = candidates[static_cast<size_t>(Engine::RuntimeRand()) % candidates.size()];
    return {chosen.first, chosen.second};
}

// The object as a tip may show it: a material object that is not dynamic, with the title of its
// catalogued presentation; null otherwise.
MaterialObj* tip_candidate(const boost::shared_ptr<Obj>& obj, std::string& title)
{
    auto* material = dynamic_cast<MaterialObj*>(obj.get());
    if (!material || is_dynamic_obj(*material))
        return nullptr;
    auto presentation = material->presentation_data();
    if (!presentation)
        return nullptr;
    title = presentation->m_title_key;
    return material;
}

} // namespace

void TasksListPairs::write(io::OStream& stream) const
{
    stream.put8(0);
    TasksList::write(stream);
    stream.put32(m_task_mode);
    io::write_value(stream, m_titles);
    stream.put32(m_pairs_left);
}

void TasksListPairs::read(io::IStream& stream)
{
    uint8_t version = 0;
    stream.get8(version);
    TasksList::read(stream);
    stream.get32(m_task_mode);
    io::read_sequence<std::string>(stream, m_titles, 4);
    stream.get32(m_pairs_left);
    drop_bad_indices();
}

// The same title added twice makes two entries, and so two tasks when playing by titles. The count
// rises in both modes.
void TasksListPairs::add_pair(const std::string& title)
{
    m_titles.push_back(title);
    ++m_pairs_left;
}

bool TasksListPairs::is_task_obj(const MaterialObj* obj)
{
    // By number the object is not looked at: while pairs are left, any object passes.
    if (m_task_mode != titles)
        return m_pairs_left != 0;
    return first_shown_title(*this, m_titles, obj) >= 0;
}

int32_t TasksListPairs::take(const MaterialObj* obj)
{
    if (m_task_mode != titles) {
        // Nothing is left to find once the count is 0: the count stays there.
        if (m_pairs_left <= 0)
            return -1;
        // With 3 pairs left, three calls give -1, -1 and then 0, which here is the index of the
        // only task and not a failure.
        return --m_pairs_left == 0 ? 0 : -1;
    }
    // By titles one found pair is one whole task, so the matching index is returned at once and
    // the count falls only on a match.
    const int32_t task = first_shown_title(*this, m_titles, obj);
    if (task >= 0)
        --m_pairs_left;
    return task;
}

std::vector<MaterialObj*> TasksListPairs::task_objs(const std::vector<boost::shared_ptr<Obj>>& objs)
{
    return m_task_mode != titles ? pair_of_any_title(objs) : pair_by_title(objs);
}

std::vector<MaterialObj*> TasksListPairs::pair_of_any_title(const std::vector<boost::shared_ptr<Obj>>& objs)
{
    std::vector<std::pair<MaterialObj*, std::string>> eligible;
    for (const auto& obj : objs) {
        std::string title;
        if (MaterialObj* material = tip_candidate(obj, title))
            eligible.emplace_back(material, std::move(title));
    }
    std::vector<Pair> candidates;
    for (size_t i = 0; i < eligible.size(); ++i) {
        // Starting at i + 1 keeps an object from pairing with itself and each pair from appearing
        // twice. A title with 3 objects gives 3 candidates, one with 2 objects gives 1, so the
        // first is three times as likely to be drawn.
        for (size_t j = i + 1; j < eligible.size(); ++j) {
            if (eligible[i].second == eligible[j].second)
                candidates.emplace_back(eligible[i].first, eligible[j].first);
        }
    }
    return random_pair(candidates);
}

std::vector<MaterialObj*> TasksListPairs::pair_by_title(const std::vector<boost::shared_ptr<Obj>>& objs)
{
    std::vector<Pair> candidates;
    // Each title gives at most one candidate, made of its first two fitting objects in the order
    // of objs, so here the number of objects does not change a title's chance. A title listed
    // twice is a candidate twice.
    for (const std::string& task_title : m_titles) {
        std::vector<MaterialObj*> found;
        for (const auto& obj : objs) {
            auto* material = dynamic_cast<MaterialObj*>(obj.get());
            std::string title;
            // The task test limits the search to titles being shown; the title is filled in by
            // tip_candidate, so the comparison has to come after it.
            if (material && is_task_obj(material) && tip_candidate(obj, title) && title == task_title)
                found.push_back(material);
            if (found.size() == 2)
                break;
        }
        if (found.size() == 2)
            candidates.emplace_back(found[0], found[1]);
    }
    return random_pair(candidates);
}

} // namespace tovak::brakken::logic
