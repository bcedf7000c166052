/*
 * Holds a mouse position in a shared point that the test moves and the game reads through
 * function(). Presses move the point first, so the mouse is in place when the game's handler runs;
 * releases happen wherever it stands.
 */
#include "ScriptedMouse.h"

#include "FixedStepDriver.h"
#include "library/ui/gui/MiniGameBase.h"

namespace minigametest {

ScriptedMouse::ScriptedMouse() : m_position(std::make_shared<tovak::math::Point2<int>>()) { }

tovak::minigames::MousePosition ScriptedMouse::function() const
{
    // The lambda shares the point, so it stays usable after the ScriptedMouse is gone.
    return [position = m_position] { return *position; };
}

void ScriptedMouse::move_to(int x, int y) { *m_position = {x, y}; }

void ScriptedMouse::press_at(tovak::ui::MiniGameBase& game, tovak::math::Point2<int> point)
{
    move_to(point);
    game.on_select_press();
}

void ScriptedMouse::release(tovak::ui::MiniGameBase& game) { game.on_select_release(); }

void ScriptedMouse::context_press_at(tovak::ui::MiniGameBase& game, tovak::math::Point2<int> point)
{
    move_to(point);
    game.on_context_press();
}

void ScriptedMouse::context_release(tovak::ui::MiniGameBase& game) { game.on_context_release(); }

void ScriptedMouse::drag_to(tovak::math::Point2<int> to, FixedStepDriver& driver, int moves)
{
    const tovak::math::Point2<int> from = *m_position;
    for (int i = 1; i <= moves; ++i) {
        // Multiplied before dividing: 0 to 10 in 3 moves gives 3, 6 and 10.
        move_to(from.x + (to.x - from.x) * i / moves, from.y + (to.y - from.y) * i / moves);
        driver.step();
    }
}

} // namespace minigametest
