#pragma once
// A mini-game (ids 6 to 9: "gears", "linematch", "puzzle", "pipe"): speaks over its own game, again
// a while after each close or progress, until the game is completed (or, for the puzzle and line
// matching, makes its first progress).
#include "gui/tutor/TutorLesson.h"

#include <string>

namespace tovak::brakken::tutor {

class TutorLesson_MiniGame : public TutorLesson {
public:
    explicit TutorLesson_MiniGame(int32_t id);
    void start() override;
    Tooltips tooltips_now() override;
    const std::string& name() const { return m_name; }

private:
    void remind_later();

    std::string m_name;
    float m_next_time = 0.0f;
};

} // namespace tovak::brakken::tutor
