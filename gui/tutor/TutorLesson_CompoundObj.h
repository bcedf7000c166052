#pragma once
// Compound objects: the lesson holds its place and id in the list but never speaks.
#include "gui/tutor/TutorLesson.h"

namespace tovak::brakken::tutor {

class TutorLesson_CompoundObj : public TutorLesson {
public:
    TutorLesson_CompoundObj() : TutorLesson(13) { }
    Tooltips tooltips_now() override { return {}; }
};

} // namespace tovak::brakken::tutor
