#pragma once
// The tasks list of a play mode (ids 1 to 4 for the modes 0 to 3): points at the panel's list once
// its first line has come to rest, again a while after each close, until the player takes an
// object in a level of that mode.
#include "gui/tutor/TutorLesson.h"

namespace tovak::brakken::tutor {

class TutorLesson_TasksList : public TutorLesson {
public:
    explicit TutorLesson_TasksList(int32_t id) : TutorLesson(id), m_play_mode(id - 1) { }
    void start() override;
    Tooltips tooltips_now() override;

private:
    void remind_later();

    int32_t m_play_mode;
    float m_next_time = 0.0f;
};

} // namespace tovak::brakken::tutor
