/*
 * Starting the lesson subscribes a handler that ignores which object the action concerns.
 */
#include "tutor/TutorLesson_DynObj.h"

#include "logic/GameAction.h"

namespace tovak::brakken::tutor {

void TutorLesson_DynObj::start()
{
    listen(logic::action_dyn_obj_next_state, [this](const logic::GameAction&) { close_and_mark_taught(); });
}

} // namespace tovak::brakken::tutor
