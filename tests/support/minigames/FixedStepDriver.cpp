/*
 * Advances a game by equal time steps, either a set number or until a condition holds.
 */
#include "FixedStepDriver.h"

#include "library/ui/gui/MiniGameBase.h"

namespace minigametest {

FixedStepDriver::FixedStepDriver(tovak::ui::MiniGameBase& game, float dt) : m_game(game), m_dt(dt) { }

void FixedStepDriver::step(int count)
{
    for (int i = 0; i < count; ++i) {
        m_game.update(m_dt);
        ++m_steps;
    }
}

bool FixedStepDriver::run_until(const std::function<bool()>& done, int limit)
{
    for (int i = 0; i < limit; ++i) {
        if (done())
            return true;
        step();
    }
    // Asked again so that a condition met by the last step counts.
    return done();
}

} // namespace minigametest
