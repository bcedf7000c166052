#pragma once
// The time display: points at it once the game has run a while; taught when closed.
#include "gui/tutor/TutorLesson.h"

namespace tovak::brakken::tutor {

class TutorLesson_Time : public TutorLesson {
public:
    TutorLesson_Time() : TutorLesson(18) { }
    Tooltips tooltips_now() override;
};

} // namespace tovak::brakken::tutor
