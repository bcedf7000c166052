// Playing a level the way a patient player would: the objects the open tasks ask for, both
// objects of a pair, then the items lying about and the object of the level's closing action,
// winning every mini-game and letting every opening effect end.
#include "Session.h"
#include "logic/DynamicObj.h"
#include "logic/Mission.h"
#include "logic/ObjData.h"
#include "logic/TasksList.h"

#include <set>
#include <vector>

namespace logicplay {

namespace {

using namespace tovak::brakken::logic;

// Where a click reaches the object: the middle of what is drawn.
bool click_point(const MaterialObj& obj, float& x, float& y)
{
    if (!obj.m_shape)
        return false;
    const FieldRect box = obj.m_shape->drawn_rect();
    if (!(box.right > box.left) || !(box.bottom > box.top))
        return false;
    x = (box.left + box.right) * 0.5f;
    y = (box.top + box.bottom) * 0.5f;
    return true;
}

// The objects to click next, in order.
std::vector<MaterialObj*> next_targets(Game& game)
{
    std::vector<MaterialObj*> targets;
    if (TasksList* tasks = game.tasks_list().get()) {
        if (tasks->open_tasks() > 0)
            targets = tasks->task_objs(game.objs());
    }
    if (!targets.empty())
        return targets;
    for (const auto& entry : game.objs()) {
        auto* obj = dynamic_cast<MaterialObj*>(entry.get());
        const ObjData* data = obj ? obj->obj_data() : nullptr;
        if (data && data->m_item && obj->m_presentation.m_shown)
            targets.push_back(obj);
    }
    if (!targets.empty())
        return targets;
    if (TasksList* tasks = game.tasks_list().get()) {
        const NecessaryAction& action = tasks->necessary_action();
        auto target = game.find_dyn_obj(action.dyn_obj_id).lock();
        // Once opened it moves on by itself at the next update.
        if (action.pending() && target && target->m_active && !target->m_next_state_pending)
            targets.push_back(target.get());
    }
    return targets;
}

} // namespace

void play_by_itself(Session& session, int frames)
{
    Game& game = *session.game;
    while (session.frame < frames) {
        session.update();
        if (!game.mission() || game.mission()->state() != Mission::running)
            return;
        session.finish(true);
        // One round of clicks a frame; a taken object leaves at the next update.
        for (MaterialObj* obj : next_targets(game)) {
            float x = 0.0f;
            float y = 0.0f;
            if (click_point(*obj, x, y))
                session.click(x, y);
        }
    }
}

} // namespace logicplay
