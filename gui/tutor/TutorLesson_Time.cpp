/*
 * Points at the time display once the tutor's clock reaches the configured delay and no tooltip of
 * this lesson is up. Closing the tooltip marks the lesson taught, so no reminder time is kept.
 */
#include "gui/tutor/TutorLesson_Time.h"

#include "gui/tutor/Tutor.h"
#include "gui/tutor/TutorHosts.h"
#include "gui/tutor/TutorSettings.h"
#include "gui/tutor/TutorTooltip.h"

namespace tovak::brakken::tutor {

TutorLesson::Tooltips TutorLesson_Time::tooltips_now()
{
    TutorField* field = tutor().field();
    if (field == nullptr || tutor().now() < settings::time_time_to_teach.value() || tooltip_visible())
        return {};
    auto tooltip = interface_tooltip("menu/tutor/time", field->time_rect(),
        "menu/game/interface/time/region_without_dark", "data\\Gui\\Images\\game_time_region_without_dark");
    tooltip->set_on_close([this] { mark_taught(); });
    return {tooltip};
}

} // namespace tovak::brakken::tutor
