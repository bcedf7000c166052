/*
 * Works out the free view, the scroll moves and the tooltip's place from plain rectangles, points
 * and steps. Nothing is remembered between calls: the automatic scroll advances the flag and
 * remainder its caller holds, and the tooltip carries its own flips.
 */
#include "gui/field/FieldGeometry.h"

#include "library/ui/gui/Tooltip.h"

#include <cmath>

namespace tovak::brakken::gui {

math::Box2 cut_panel(const math::Box2& field, const math::Box2& panel)
{
    math::Box2 r = field;
    // With a field of 0, 0, 1024, 768 and a panel of 0, 668, 1024, 768 the bottom moves up to 668.
    // A panel that touches neither edge cuts nothing.
    if (panel.left <= r.left && r.right <= panel.right) {
        if (panel.top <= r.top && r.top < panel.bottom)
            r.top = panel.bottom;
        if (panel.top < r.bottom && r.bottom <= panel.bottom)
            r.bottom = panel.top;
    }
    if (r.top >= panel.top && r.bottom <= panel.bottom) {
        if (panel.left <= r.left && r.left < panel.right)
            r.left = panel.right;
        if (panel.left < r.right && r.right <= panel.right)
            r.right = panel.left;
    }
    return r;
}

ScrollMoves edge_scroll(const math::Point2<int>& mouse, const math::Box2& visible, uint32_t zone_width,
    bool scroll_left, bool scroll_right, float step)
{
    const int w = static_cast<int>(zone_width);
    bool left_zone = false, right_zone = false;
    if (visible.left <= mouse.x && mouse.x < visible.right && visible.top <= mouse.y && mouse.y < visible.bottom) {
        // In a view narrower than two zones both can hold: 100 wide with zones of 60, x = 50 lies
        // in each, and the two moves cancel out.
        left_zone = mouse.x < visible.left + w;
        right_zone = visible.right - w <= mouse.x;
    }
    ScrollMoves moves;
    if (scroll_left || left_zone)
        moves.moves[moves.count++] = -step;
    if (scroll_right || right_zone)
        moves.moves[moves.count++] = step;
    return moves;
}

float auto_scroll_step(bool& active, float& remaining, float step)
{
    if (!active)
        return 0.0f;
    // The comparison is strict: 25 left with a step of 10 moves 10, 10, 5 and ends, while 20 left
    // moves 10, 10 and ends on a third call that moves 0.
    if (std::fabs(remaining) < step) {
        const float move = remaining;
        active = false;
        remaining = 0.0f;
        return move;
    }
    const float move = remaining < 0.0f ? -step : (remaining > 0.0f ? step : 0.0f);
    remaining -= move;
    return move;
}

std::optional<float> tip_scroll_distance(const std::vector<logic::FieldRect>& rects, float width)
{
    // Starting at the screen's edges, the search counts only objects wholly outside. For a width
    // of 1000, one spanning -50 to -20 gives -50; add one from 1100 to 1150 and the right side
    // wins, 100 against 20, giving 150.
    float l_left = 0.0f, l_right = 0.0f, r_left = width, r_right = width;
    for (const logic::FieldRect& rect : rects) {
        if (rect.right < l_right) {
            l_left = rect.left;
            l_right = rect.right;
        } else if (rect.left > r_left) {
            r_left = rect.left;
            r_right = rect.right;
        }
    }
    if (-l_right > r_left - width)
        return l_left;
    if (-l_right < r_left - width)
        return r_right - width;
    return std::nullopt;
}

void place_tooltip(tovak::ui::Tooltip& tooltip, const math::Point2<int>& at, int screen_width, int screen_height)
{
    const tovak::ui::Size size = tooltip.dimensions();
    // Each mirroring happens at most once, so this ends within three rounds.
    for (;;) {
        const bool h = tooltip.flipped_horizontally(), v = tooltip.flipped_vertically();
        // A flipped frame is placed without any test against the screen, also when it was already
        // flipped on entry.
        if (h || v) {
            // The frame's tail follows its corner: left-right puts the box left of the point,
            // top-bottom below it.
            if (h && v)
                tooltip.set_position({at.x - size.width, at.y});
            else if (h)
                tooltip.set_position({at.x - size.width, at.y - size.height});
            else
                tooltip.set_position({at.x, at.y});
            return;
        }
        int px = at.x, py = at.y - size.height;
        bool corrected = false;
        if (px + size.width > screen_width) {
            px = screen_width - size.width;
            corrected = true;
        }
        if (py + size.height > screen_height) {
            py = screen_height - size.height;
            corrected = true;
        }
        // Pushing back wins over mirroring, since it returns before the tests for negative
        // positions.
        if (corrected) {
            tooltip.set_position({px, py});
            return;
        }
        if (px < 0)
            tooltip.flip_horizontally();
        // At (100, 30) a box 50 high would start at -20, so it flips and the next round puts it at
        // (100, 30), below the point.
        if (py < 0)
            tooltip.flip_vertically();
        if (!tooltip.flipped_horizontally() && !tooltip.flipped_vertically()) {
            tooltip.set_position({px, py});
            return;
        }
    }
}

int32_t cursor_kind_of_engine(int32_t engine_cursor)
{
    switch (engine_cursor) {
    case 1:
        return 11;
    case 2:
        return 12;
    case 11:
        return -1;
    default:
        return 0;
    }
}

} // namespace tovak::brakken::gui
