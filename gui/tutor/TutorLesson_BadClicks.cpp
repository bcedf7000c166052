/*
 * Warns of bad clicks just before they would cost a foul. The lesson and `click_counts` compare
 * against the same threshold, so clicks stop counting exactly where the lesson is due.
 */
#include "gui/tutor/TutorLesson_BadClicks.h"

#include "gui/tutor/Tutor.h"
#include "gui/tutor/TutorHosts.h"
#include "gui/tutor/TutorTooltip.h"
#include "logic/GameSettings.h"

namespace tovak::brakken::tutor {

float TutorLesson_BadClicks::threshold() const
{
    const logic::GameSettings& game = logic::game_settings();
    // If a foul comes at 1.0 and a click adds 0.25, the threshold is 0.75.
    return game.error_for_foul - game.click_error;
}

TutorLesson::Tooltips TutorLesson_BadClicks::tooltips_now()
{
    TutorField* field = tutor().field();
    if (field == nullptr || field->bad_click_error() < threshold())
        return {};
    // From here on `click_counts` returns true again.
    mark_taught();
    auto tooltip = plain_tooltip("menu/tutor/bad_clicks");
    tooltip->hold_pause(tutor());
    return {tooltip};
}

bool TutorLesson_BadClicks::click_counts() const
{
    if (!is_active())
        return true;
    const TutorField* field = tutor().field();
    return field == nullptr || !(threshold() <= field->bad_click_error());
}

} // namespace tovak::brakken::tutor
