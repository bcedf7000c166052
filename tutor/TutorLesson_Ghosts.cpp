/*
 * Offers one tooltip at the fouls box once the set time has come, and nothing while there is no
 * field or a tooltip is already visible.
 */
#include "tutor/TutorLesson_Ghosts.h"

#include "tutor/Tutor.h"
#include "tutor/TutorHosts.h"
#include "tutor/TutorSettings.h"
#include "tutor/TutorTooltip.h"

namespace tovak::brakken::tutor {

TutorLesson::Tooltips TutorLesson_Ghosts::tooltips_now()
{
    TutorField* field = tutor().field();
    if (field == nullptr || tutor().now() < settings::ghosts_time_to_teach.value() || tooltip_visible())
        return {};
    auto tooltip = interface_tooltip("menu/tutor/ghosts", field->fouls_rect(),
        "menu/game/interface/ghosts/region_without_dark", "data\\Gui\\Images\\ghosts_region_without_dark");
    // Showing the tooltip is not enough: the lesson counts as taught when it closes.
    tooltip->set_on_close([this] { mark_taught(); });
    return {tooltip};
}

} // namespace tovak::brakken::tutor
