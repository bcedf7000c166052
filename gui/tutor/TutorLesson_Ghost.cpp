/*
 * Speaks once about ghosts: the listener merely sets a flag, and the tooltip waits for the tutor's
 * next poll to pick it up.
 */
#include "gui/tutor/TutorLesson_Ghost.h"

#include "gui/tutor/TutorTooltip.h"
#include "logic/GameAction.h"

namespace tovak::brakken::tutor {

void TutorLesson_Ghost::start()
{
    listen(logic::action_ghost, [this](const logic::GameAction&) { m_seen = true; });
}

TutorLesson::Tooltips TutorLesson_Ghost::tooltips_now()
{
    if (!m_seen)
        return {};
    mark_taught();
    return {plain_tooltip("menu/tutor/ghost")};
}

} // namespace tovak::brakken::tutor
