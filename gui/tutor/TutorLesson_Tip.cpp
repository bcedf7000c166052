/*
 * Points at the tip button whenever the player has gone long enough without progress. Three
 * listened actions and the tooltip's close all move m_next_time, and tooltips_now() stays silent
 * until the clock reaches it.
 */
#include "gui/tutor/TutorLesson_Tip.h"

#include "gui/tutor/TooltipMakers.h"
#include "gui/tutor/Tutor.h"
#include "gui/tutor/TutorHosts.h"
#include "gui/tutor/TutorSettings.h"
#include "library/ui/Skin.h"
#include "logic/GameAction.h"

namespace tovak::brakken::tutor {

void TutorLesson_Tip::start()
{
    // Fresh objects use the shorter first delay and replace whatever reminder time was left from
    // before.
    listen(logic::action_objs_ready,
        [this](const logic::GameAction&) { m_next_time = tutor().now() + settings::tip_time_to_teach.value(); });
    listen(logic::action_take_obj, [this](const logic::GameAction&) { remind_later(); });
    listen(logic::action_tip_used, [this](const logic::GameAction&) {
        // The player has found the button, so the pointer goes away and the long interval starts
        // from this use.
        close_tooltips();
        remind_later();
    });
}

TutorLesson::Tooltips TutorLesson_Tip::tooltips_now()
{
    TutorField* field = tutor().field();
    if (field == nullptr || tutor().now() < m_next_time || tooltip_visible() || !field->is_tip_button_shown())
        return {};
    const math::Box2 button = field->tip_button_rect();
    gui::TutorTooltip::Highlight highlight;
    highlight.x = button.left;
    highlight.y = button.top;
    highlight.image = field->tip_button_image();
    // The highlight is placed by the button's top left corner, the pointer by its centre: edges at
    // 100 and 140 give x 120.
    auto tooltip = gui::make_pointer_tooltip(tovak::ui::skin()->text("menu/tutor/tip"),
        {(button.left + button.right) / 2, (button.top + button.bottom) / 2}, highlight);
    tooltip->set_on_close([this] { remind_later(); });
    return {tooltip};
}

void TutorLesson_Tip::remind_later() { m_next_time = tutor().now() + settings::tip_remind_interval.value(); }

} // namespace tovak::brakken::tutor
