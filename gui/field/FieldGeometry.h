#pragma once
// The field's small pieces of geometry, apart from the field so that each can be checked alone:
// the view left free by the panel, the edge and arrow scrolling, the automatic scroll toward a
// tip, the placement of a tooltip at the pointer and the cursor kind of an engine cursor number.
#include "library/Geometry.h"
#include "logic/Shape.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tovak::ui {
class Tooltip;
}

namespace tovak::brakken::gui {

// The field (left, top, right, bottom) with a panel rectangle cut away: a panel as wide as the
// field moves the top or bottom edge that lies on it, then a panel as high as what is left moves
// the left or right edge that lies on it.
math::Box2 cut_panel(const math::Box2& field, const math::Box2& panel);

// The moves of one frame of edge and arrow scrolling, in order: left (negative) first, then right.
struct ScrollMoves {
    int count = 0;
    float moves[2] = {0.0f, 0.0f};
};
// `step` = camera speed x dt; the zones are `zone_width` wide inside the visible field.
ScrollMoves edge_scroll(const math::Point2<int>& mouse, const math::Box2& visible, uint32_t zone_width,
    bool scroll_left, bool scroll_right, float step);

// One frame of the automatic scroll: the move, never past the remaining distance; the scroll ends
// once the remainder was smaller than a step.
float auto_scroll_step(bool& active, float& remaining, float step);

// Where the automatic scroll of a tip goes: the signed distance that brings the object sticking
// out farther (left or right of a screen `width` wide) into view; none when they stick out alike.
std::optional<float> tip_scroll_distance(const std::vector<logic::FieldRect>& rects, float width);

// Puts the tooltip at the point: above and to the right of it, pushed back inside the screen, or
// mirrored when it would leave the screen to the left or the top.
void place_tooltip(tovak::ui::Tooltip& tooltip, const math::Point2<int>& at, int screen_width, int screen_height);

// The cursor kind that stands for an engine cursor number: 1 hand, 2 dragging, 11 none, any other
// the pointer.
int32_t cursor_kind_of_engine(int32_t engine_cursor);

} // namespace tovak::brakken::gui
