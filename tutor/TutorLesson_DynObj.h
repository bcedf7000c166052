#pragma once
// The dynamic object that is the current task. It is taught as soon as any dynamic object goes to
// its next state; pointing at the object needs the field's object shapes and drawers, which the
// tutor does not reach yet, so until then the lesson stays silent.
#include "tutor/TutorLesson.h"

namespace tovak::brakken::tutor {

class TutorLesson_DynObj : public TutorLesson {
public:
    TutorLesson_DynObj() : TutorLesson(12) { }
    void start() override;
    Tooltips tooltips_now() override { return {}; }
};

} // namespace tovak::brakken::tutor
