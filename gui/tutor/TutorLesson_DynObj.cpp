/*
 * Follows one dynamic object through events and points at it when polled. The listeners keep the
 * target current in a weak pointer, so an object that is gone simply silences the lesson. Showing
 * a tooltip does not mark the lesson taught; closing it sets the time of the next reminder.
 */
#include "gui/tutor/TutorLesson_DynObj.h"

#include "gui/tutor/Tutor.h"
#include "gui/tutor/TutorHosts.h"
#include "gui/tutor/TutorSettings.h"
#include "gui/tutor/TutorTooltip.h"
#include "library/ui/Skin.h"
#include "logic/DynamicObj.h"
#include "logic/Game.h"
#include "logic/GameAction.h"
#include "logic/GameActionData.h"

namespace tovak::brakken::tutor {

void TutorLesson_DynObj::start()
{
    listen(logic::action_objs_ready, [this](const logic::GameAction&) { on_level_objs_ready(); });
    listen(logic::action_dyn_obj_task_target, [this](const logic::GameAction& action) {
        if (auto* data = dynamic_cast<const logic::GameActionData_DynObj*>(action.payload.get()))
            m_dyn_obj = data->m_object;
    });
    listen(logic::action_dyn_obj_next_state, [this](const logic::GameAction&) { close_and_mark_taught(); });
}

void TutorLesson_DynObj::on_level_objs_ready()
{
    TutorField* field = tutor().field();
    logic::Game* game = field != nullptr ? field->game() : nullptr;
    if (game == nullptr)
        return;
    // Stops at the first missing or inactive object. With active, active, inactive, active the
    // second is kept, and if the first is already inactive the earlier target stays.
    for (size_t i = 0;; ++i) {
        const boost::shared_ptr<logic::DynamicObj> obj = game->dyn_obj(i).lock();
        if (!obj || !obj->m_active)
            break;
        m_dyn_obj = obj;
    }
}

TutorLesson::Tooltips TutorLesson_DynObj::tooltips_now()
{
    TutorField* field = tutor().field();
    const float now = tutor().now();
    const boost::shared_ptr<logic::DynamicObj> obj = m_dyn_obj.lock();
    if (field == nullptr || now < settings::dyn_obj_time_to_teach.value() || !obj || !obj->m_active)
        return {};
    const ObjectView view = field->object_view(*obj);
    // An undrawn object has an empty view with nothing to point at, and a visible tooltip must not
    // be doubled.
    if (!view.drawn || now < m_next_time || tooltip_visible())
        return {};
    m_target = box_centre(view.box);
    auto tooltip = object_tooltip(tovak::ui::skin()->text("menu/tutor/dyn_obj"), view, m_target);
    tooltip->set_on_close([this] { remind_later(); });
    return {tooltip};
}

// Closed at 40 with an interval of 10, the lesson may speak again from 50.
void TutorLesson_DynObj::remind_later() { m_next_time = tutor().now() + settings::remind_interval.value(); }

} // namespace tovak::brakken::tutor
