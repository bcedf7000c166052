#pragma once
// The first ghost: speaks as soon as a ghost event came, whatever else goes on.
#include "gui/tutor/TutorLesson.h"

namespace tovak::brakken::tutor {

class TutorLesson_Ghost : public TutorLesson {
public:
    TutorLesson_Ghost() : TutorLesson(10) { }
    bool ready() override { return true; }
    void start() override;
    Tooltips tooltips_now() override;

private:
    bool m_seen = false;
};

} // namespace tovak::brakken::tutor
