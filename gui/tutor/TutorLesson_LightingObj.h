#pragma once
// Light sources: the lesson holds its place and id in the list but never speaks.
#include "gui/tutor/TutorLesson.h"

namespace tovak::brakken::tutor {

class TutorLesson_LightingObj : public TutorLesson {
public:
    TutorLesson_LightingObj() : TutorLesson(17) { }
    Tooltips tooltips_now() override { return {}; }
};

} // namespace tovak::brakken::tutor
