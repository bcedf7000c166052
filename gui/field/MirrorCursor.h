#pragma once
// The second cursor of the search-differences mode: where the mouse lies in one of the two
// pictures, the cursor's picture is drawn at the same spot of the other one, so that the player
// compares the two places at a glance.
#include "library/Geometry.h"

namespace Engine {
class Graphics;
}

namespace tovak::brakken {
class CursorManager;
}

namespace tovak::brakken::logic {
class Game;
}

namespace tovak::brakken::gui {

class MirrorCursor {
public:
    // The game and the cursor manager are not owned.
    MirrorCursor(const logic::Game& game, const CursorManager& cursors) : m_game(game), m_cursors(cursors) { }

    // The search-differences mode is on and the mouse lies in one of the game's two windows.
    bool is_over_window(const math::Point2<int>& mouse) const;
    // The point of the other window at the mouse's spot; (0, 0) when the mouse is over no window.
    math::Point2<int> mirrored_point(const math::Point2<int>& mouse) const;
    // The current cursor picture at the mirrored point, less its hot spot; only in the
    // search-differences mode, outside the editor, and while the field shows (`shown`).
    void draw(Engine::Graphics& g, const math::Point2<int>& mouse, bool shown) const;

private:
    const logic::Game& m_game;
    const CursorManager& m_cursors;
};

} // namespace tovak::brakken::gui
