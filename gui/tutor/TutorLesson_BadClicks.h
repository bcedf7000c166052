#pragma once
// Clicks on nothing: speaks once the game's bad-click error is within one click of a foul, and
// until it has spoken no click at that level counts. Ready at any time.
#include "gui/tutor/TutorLesson.h"

namespace tovak::brakken::tutor {

class TutorLesson_BadClicks : public TutorLesson {
public:
    TutorLesson_BadClicks() : TutorLesson(0) { }
    bool ready() override { return true; }
    Tooltips tooltips_now() override;
    bool click_counts() const;

private:
    float threshold() const;
};

} // namespace tovak::brakken::tutor
