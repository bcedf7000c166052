#pragma once
// Decides when the running level is won or lost: checked once per game update, read by the game
// field every frame.
#include "library/Object.h"

#include <cstdint>

namespace tovak::brakken::logic {

class Game;

class Mission : public io::Object {
public:
    enum State : int32_t { running = 1, complete_state = 2, failed = 3 };

    // A version byte 0, then the state.
    void write(io::OStream& stream) const override;
    // Any version; the game is cleared.
    void read(io::IStream& stream) override;

    // With "game/@auto_mission_complete": complete once no task is open and no closing action is
    // pending, failed once no life is left (both rules run: failing wins).
    virtual void check();
    void complete() { m_state = complete_state; }
    void fail() { m_state = failed; }
    int32_t state() const { return m_state; }

    Game* m_game = nullptr; // not saved
    int32_t m_state = running;
};

} // namespace tovak::brakken::logic
