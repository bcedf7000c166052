/*
 * Explains one mini-game and repeats until the player has got the idea. The lesson's name ties it
 * together: it is matched against the running game's type and also ends the text key, as in
 * "menu/tutor/gears".
 */
#include "gui/tutor/TutorLesson_MiniGame.h"

#include "gui/tutor/Tutor.h"
#include "gui/tutor/TutorSettings.h"
#include "gui/tutor/TutorTooltip.h"
#include "logic/GameAction.h"

namespace tovak::brakken::tutor {

namespace {

const char* name_of(int32_t id)
{
    switch (id) {
    case 6:
        return "gears";
    case 7:
        return "linematch";
    case 8:
        return "puzzle";
    // Id 9, and any other id not listed above, ends up here.
    default:
        return "pipe";
    }
}

} // namespace

TutorLesson_MiniGame::TutorLesson_MiniGame(int32_t id) : TutorLesson(id), m_name(name_of(id)) { }

void TutorLesson_MiniGame::start()
{
    // Every mini-game lesson hears these events, so the name check keeps the others from being
    // marked taught.
    const auto done = [this](const logic::GameAction&) {
        if (tutor().mini_game_type() == m_name)
            close_and_mark_taught();
    };
    for (int kind : {logic::action_mini_game_completed, logic::action_puzzle, logic::action_linematch})
        listen(kind, done);
    // Progress only puts the next reminder off. No name check is needed, as a lesson for another
    // game stays silent anyway.
    for (int kind : {logic::action_gears, logic::action_pipe})
        listen(kind, [this](const logic::GameAction&) { remind_later(); });
}

TutorLesson::Tooltips TutorLesson_MiniGame::tooltips_now()
{
    if (tutor().mini_game_type() != m_name || tutor().now() < m_next_time || tooltip_visible())
        return {};
    auto tooltip = plain_tooltip("menu/tutor/" + m_name);
    tooltip->set_on_close([this] { remind_later(); });
    return {tooltip};
}

void TutorLesson_MiniGame::remind_later() { m_next_time = tutor().now() + settings::remind_interval.value(); }

} // namespace tovak::brakken::tutor
