#pragma once
// The mouse of a mini-game test: the position the settings' mouse function answers, moved by the
// test, and the presses and releases the host would pass on.
#include "library/Geometry.h"
#include "minigames/HostFunctions.h"

#include <memory>

namespace tovak::ui {
class MiniGameBase;
}

namespace minigametest {

class FixedStepDriver;

class ScriptedMouse {
public:
    ScriptedMouse();

    // The function for a settings record; it follows later moves.
    tovak::minigames::MousePosition function() const;
    tovak::math::Point2<int> position() const { return *m_position; }

    void move_to(int x, int y);
    void move_to(tovak::math::Point2<int> point) { move_to(point.x, point.y); }
    // Moves, then presses or releases a button of the game.
    void press_at(tovak::ui::MiniGameBase& game, tovak::math::Point2<int> point);
    void release(tovak::ui::MiniGameBase& game);
    void context_press_at(tovak::ui::MiniGameBase& game, tovak::math::Point2<int> point);
    void context_release(tovak::ui::MiniGameBase& game);
    // Goes to `to` in `moves` equal moves (the last one exact), one driver step after each.
    void drag_to(tovak::math::Point2<int> to, FixedStepDriver& driver, int moves = 1);

private:
    std::shared_ptr<tovak::math::Point2<int>> m_position;
};

} // namespace minigametest
