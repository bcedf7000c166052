#pragma once
// The fouls and ghosts counter: points at it once the game has run a while; taught when closed.
#include "gui/tutor/TutorLesson.h"

namespace tovak::brakken::tutor {

class TutorLesson_Ghosts : public TutorLesson {
public:
    TutorLesson_Ghosts() : TutorLesson(19) { }
    Tooltips tooltips_now() override;
};

} // namespace tovak::brakken::tutor
