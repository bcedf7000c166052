/*
 * Maps the mouse from one of the first two game windows to the same local spot in the other and
 * draws the current cursor there. The window lookup decides for both the test and the mapping
 * whether the mouse counts as inside.
 */
#include "gui/field/MirrorCursor.h"

#include "Core/CursorManager.h"
#include "engine/graphics/Graphics.h"
#include "logic/Game.h"
#include "logic/PlayParams.h"

namespace tovak::brakken::gui {

namespace {

// The index of the window under the mouse in the search-differences mode; npos otherwise.
uint32_t window_under(const logic::Game& game, const math::Point2<int>& mouse)
{
    if (game.play_mode() != logic::PlayParams::search_differences || game.windows().size() < 2)
        return logic::Windows::npos;
    const uint32_t index = game.windows().index_at(math::to_float(mouse));
    return index < 2 ? index : logic::Windows::npos;
}

} // namespace

bool MirrorCursor::is_over_window(const math::Point2<int>& mouse) const
{
    return window_under(m_game, mouse) != logic::Windows::npos;
}

math::Point2<int> MirrorCursor::mirrored_point(const math::Point2<int>& mouse) const
{
    const uint32_t from = window_under(m_game, mouse);
    // (0, 0) can also be a real point, so callers ask is_over_window first, as draw does.
    if (from == logic::Windows::npos)
        return {0, 0};
    const logic::Windows& windows = m_game.windows();
    const math::Point2<float> local = windows[from].to_local(math::to_float(mouse));
    // With from limited to 0 or 1, 1 - from is the other window.
    return math::to_point(windows[1 - from].to_field(local));
}

void MirrorCursor::draw(Engine::Graphics& g, const math::Point2<int>& mouse, bool shown) const
{
    if (!shown || m_game.marking_mode() != logic::Game::kMarkingPlay || !is_over_window(mouse))
        return;
    const boost::shared_ptr<CursorManager::CursorData> cursor = m_cursors.current_cursor();
    if (!cursor || !cursor->image)
        return;
    const math::Point2<int> at = mirrored_point(mouse);
    // A mirrored point (300, 200) with hot spot (4, 2) puts the picture's corner at (296, 198).
    g.DrawImage(cursor->image.get(), at.x - cursor->hot_x, at.y - cursor->hot_y);
}

} // namespace tovak::brakken::gui
