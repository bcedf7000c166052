#pragma once
// Runs a mini-game as the host screen does, one fixed step at a time through the base's update
// (so pauses, the play clock and the cursor reset apply), and counts the steps.
#include <functional>

namespace tovak::ui {
class MiniGameBase;
}

namespace minigametest {

class FixedStepDriver {
public:
    explicit FixedStepDriver(tovak::ui::MiniGameBase& game, float dt = 1.0f / 60.0f);

    void step(int count = 1);
    // Steps until `done` answers true (asked before each step) or `limit` steps have run; true
    // when it did.
    bool run_until(const std::function<bool()>& done, int limit);

    float dt() const { return m_dt; }
    void set_dt(float dt) { m_dt = dt; }
    int steps() const { return m_steps; }

private:
    tovak::ui::MiniGameBase& m_game;
    float m_dt;
    int m_steps = 0;
};

} // namespace minigametest
