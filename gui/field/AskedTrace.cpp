/*
 * Each look gathers the objects worth clicking now into text lines and traces them when the text
 * differs from the last one traced. Items lying about come first, then the objects of the open
 * tasks; the target of the closing action is considered only when neither gave a line and no task
 * is open. An object gets a line only if a point is found where it is in view, top-most and not
 * under an opaque part of the panel.
 */
#include "gui/field/AskedTrace.h"

#include "gui/field/Interface.h"
#include "logic/DynamicObj.h"
#include "logic/Game.h"
#include "logic/ObjData.h"
#include "logic/ReachPoint.h"
#include "logic/TasksList.h"
#include "logic/TasksListDifferences.h"
#include "platform/Trace.h"

#include <algorithm>
#include <vector>

namespace tovak::brakken::gui {

namespace {

constexpr uint64_t kAskedLookEveryMs = 250;

// The name from the object's data wins over its presentation name, and an empty result becomes
// "-", so a line keeps its number of words.
std::string asked_name(const logic::MaterialObj& obj)
{
    const logic::ObjData* data = obj.obj_data();
    std::string name = data && !data->m_name.empty() ? data->m_name : obj.presentation_name();
    // One word, so that a reader splits the line at its spaces.
    std::replace(name.begin(), name.end(), ' ', '_');
    return name.empty() ? std::string("-") : name;
}

} // namespace

void AskedTrace::step(logic::Game& game, const Interface& panel)
{
    const uint64_t now = platform::TraceMilliseconds();
    // m_looked lets the first call through whatever the clock says: at 100 ms, 100 - 0 is below
    // 250 and the look would be skipped.
    if (m_looked && now - m_looked_at < kAskedLookEveryMs)
        return;
    logic::TasksList* list = game.tasks_list().get();
    // The refill draws the next tasks at random; the game's own next look draws them, so that a
    // traced run plays as an untraced one.
    if (list && list->refill_pending())
        return;
    // Set only after the refill test, so a look put off by a refill is tried again on the next
    // call, not 250 ms later.
    m_looked = true;
    m_looked_at = now;

    // Truncates the coordinates just as the written line does, so the panel is tested at the very
    // pixel that is reported.
    const auto clickable = [&panel](float x, float y) {
        return !panel.is_opaque_at({static_cast<int>(x), static_cast<int>(y)});
    };
    std::vector<std::string> lines;
    const auto ask = [&](const char* what, const logic::MaterialObj& obj) {
        float x = 0.0f;
        float y = 0.0f;
        bool top_most = false;
        if (game.is_in_view(obj) && logic::reach_point(game, obj, x, y, &top_most, clickable) && top_most)
            lines.push_back(std::string("ask ") + what + " " + asked_name(obj) + " "
                + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
    };
    std::vector<const logic::MaterialObj*> tasks;
    // A difference is no task object of its list: the click on it takes it.
    std::vector<logic::MaterialObj*> differences;
    if (list && list->open_tasks() > 0 && dynamic_cast<logic::TasksListDifferences*>(list))
        differences = logic::TasksListDifferences::differences(game.objs());
    for (const auto& entry : game.objs()) {
        const auto* obj = dynamic_cast<const logic::MaterialObj*>(entry.get());
        if (!obj)
            continue;
        // A task object is set aside even when it is also an item, so it is named once and after
        // the items.
        if (std::find(differences.begin(), differences.end(), obj) != differences.end()
            || (list && list->open_tasks() > 0 && list->is_task_obj(obj)))
            tasks.push_back(obj);
        else if (const logic::ObjData* data = obj->obj_data(); data && data->m_item && obj->m_presentation->m_shown)
            ask("take", *obj);
    }
    for (const logic::MaterialObj* obj : tasks)
        ask("take", *obj);
    if (lines.empty() && list && list->open_tasks() == 0) {
        // A locked target is asked for only if a mini-game holds the lock or the player holds its
        // key.
        const logic::NecessaryAction& action = list->necessary_action();
        const auto target = game.find_dyn_obj(action.dyn_obj_id).lock();
        if (action.pending() && target && target->m_active && !target->m_next_state_pending && !target->unlocking()
            && (!target->m_locked || target->is_locked_by_mini_game()
                || game.held_items().contains(target->m_key_item)))
            ask("open", *target);
    }
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    // m_last starts empty, so a first look that finds nothing writes nothing; "asked 0" appears
    // only after a look that had lines.
    if (text == m_last)
        return;
    m_last = text;
    for (const std::string& line : lines)
        platform::TraceLine(line);
    platform::TraceLine("asked " + std::to_string(lines.size()));
}

} // namespace tovak::brakken::gui
