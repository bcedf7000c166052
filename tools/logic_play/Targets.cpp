// Playing a level the way a patient player would: the items lying about and the objects the open
// tasks ask for, opening what holds them out of reach (with a key taken before), then the object
// of the level's closing action.
#include "Targets.h"

#include "engine/toolbox/RuntimeRandom.h"
#include "logic/DynamicObj.h"
#include "logic/Game.h"
#include "logic/ObjData.h"
#include "logic/ReachPoint.h"
#include "logic/Shape.h"
#include "logic/TasksList.h"

#include <algorithm>
#include <set>

namespace logicplay {

using namespace tovak::brakken::logic;

namespace {

// Whether a click at the object's point reaches it: the objects there include it and it is in
// view (a click takes the first item or task object among them).
bool reachable(Game& game, const MaterialObj& obj, float x, float y)
{
    if (!game.is_in_view(obj))
        return false;
    for (const auto& found : game.objs_hash_rangers().objs_at(game, {x, y})) {
        if (found.lock().get() == &obj)
            return true;
    }
    return false;
}

// Whether a click on the object of the game's own click (the top-most one at its point) opens
// it or moves it on, without a key the player lacks.
bool openable(Game& game, DynamicObj& obj)
{
    if (!obj.m_active || obj.m_next_state_pending || obj.unlocking())
        return false;
    float x = 0.0f;
    float y = 0.0f;
    if (!click_point(obj, x, y) || !game.is_in_view(obj))
        return false;
    const auto found = game.objs_hash_rangers().objs_at(game, {x, y});
    if (found.empty() || found.front().lock().get() != &obj)
        return false;
    if (!obj.m_locked || obj.is_locked_by_mini_game())
        return true;
    return game.held_items().contains(obj.m_key_item);
}

} // namespace

// The objects to click next, in order: the items lying about (a key may open what holds a task
// object), the task objects a click reaches, then what holds a task object or an item out of
// reach, and last the object of the level's closing action.
std::vector<MaterialObj*> next_targets(Game& game)
{
    std::vector<MaterialObj*> tasks;
    TasksList* list = game.tasks_list().get();
    if (list && list->open_tasks() > 0) {
        // The list picks among the task objects with the game's generator. Looking draws nothing
        // the game would: a demo recorded while a player looks replays without the look.
        const uint32_t state = Engine::RuntimeRandState();
        tasks = list->task_objs(game.objs());
        Engine::SeedRuntimeRand(state);
    }
    std::vector<MaterialObj*> wanted;
    for (const auto& entry : game.objs()) {
        auto* obj = dynamic_cast<MaterialObj*>(entry.get());
        const ObjData* data = obj ? obj->obj_data() : nullptr;
        if (data && data->m_item && obj->m_presentation->m_shown
            && std::find(tasks.begin(), tasks.end(), obj) == tasks.end())
            wanted.push_back(obj);
    }
    wanted.insert(wanted.end(), tasks.begin(), tasks.end());

    std::vector<MaterialObj*> targets;
    std::set<DynamicObj*> holders;
    for (MaterialObj* obj : wanted) {
        float x = 0.0f;
        float y = 0.0f;
        if (reach_point(game, *obj, x, y) && reachable(game, *obj, x, y))
            targets.push_back(obj);
        else if (auto holder = obj->m_carrier.lock())
            holders.insert(holder.get());
    }
    if (!targets.empty())
        return targets;
    for (DynamicObj* holder : holders) {
        if (openable(game, *holder))
            targets.push_back(holder);
    }
    // Task objects nothing is known to hold are tried where they are drawn.
    if (targets.empty())
        targets = tasks;
    if (!targets.empty())
        return targets;
    // Tasks still open but none shown yet: the panel refills its list on a later frame, and the
    // closing action waits for the list to be done.
    if (list && list->open_tasks() == 0) {
        const NecessaryAction& action = list->necessary_action();
        auto target = game.find_dyn_obj(action.dyn_obj_id).lock();
        // Once opened it moves on by itself at the next update.
        if (action.pending() && target && target->m_active && !target->m_next_state_pending)
            targets.push_back(target.get());
    }
    return targets;
}

} // namespace logicplay
