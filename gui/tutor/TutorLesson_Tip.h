#pragma once
// The tip button: points at it a while after the level's objects are ready and a longer while
// after each take, tip or close; never taught, so it speaks again in every level.
#include "gui/tutor/TutorLesson.h"

namespace tovak::brakken::tutor {

class TutorLesson_Tip : public TutorLesson {
public:
    TutorLesson_Tip() : TutorLesson(11) { }
    void start() override;
    Tooltips tooltips_now() override;

private:
    void remind_later();

    float m_next_time = 0.0f;
};

} // namespace tovak::brakken::tutor
