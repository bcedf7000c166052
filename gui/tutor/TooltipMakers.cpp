/*
 * Builds the tooltips and works out where those with a pointer go. pointer_pass() is plain
 * arithmetic for one attempt, and two loops drive it. place_pointer_tooltip() works on a real
 * tooltip and the real screen size, flipping and laying out between passes;
 * pointer_tooltip_position() needs only a size and uses the fixed area.
 */
#include "gui/tutor/TooltipMakers.h"

#include "gui/tutor/TutorHosts.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::gui {

namespace {

constexpr int kPointerOffset = 20;
constexpr int kAreaWidth = 800;
constexpr int kAreaHeight = 600;

bool inside_area(math::Point2<int> at, math::Dimensions2<int> size);

} // namespace

boost::shared_ptr<TutorTooltip> make_tutor_tooltip(const std::wstring& text, const math::Box2& box)
{
    auto tooltip = boost::make_shared<TutorTooltip>("menu/tutor/tooltip");
    tooltip->set_text(text);
    // Read after the text is set, since the centring depends on the final size. A box from 100 to
    // 300 and a width of 80 give a left of 160; a tooltip larger than the box sticks out evenly on
    // both sides.
    const tovak::ui::Size size = tooltip->dimensions();
    tooltip->set_position(
        {box.left + (box.right - box.left - size.width) / 2, box.top + (box.bottom - box.top - size.height) / 2});
    return tooltip;
}

boost::shared_ptr<TutorTooltip> make_pointer_tooltip(
    const std::wstring& text, const math::Point2<int>& target, const TutorTooltip::Highlight& highlight)
{
    auto tooltip = boost::make_shared<TutorTooltip>("menu/tutor/tooltip_with_pointer");
    tooltip->set_highlight(highlight);
    tooltip->set_text(text);
    place_pointer_tooltip(*tooltip, target.x, target.y, kPointerOffset);
    // The placement ran against the real screen size, but this test uses the fixed area, so a
    // place that fits a larger screen can still be replaced by the corner.
    if (!inside_area(tooltip->position(), tooltip->dimensions()))
        tooltip->set_position({0, 0});
    return tooltip;
}

boost::shared_ptr<TutorTooltip> make_lit_pointer_tooltip(const std::wstring& text, tutor::TutorField& field,
    const math::Point2<int>& target, const TutorTooltip::Highlight& highlight)
{
    auto tooltip = make_pointer_tooltip(text, target, highlight);
    // The light goes on the target itself, even when the tooltip has fallen back to the corner.
    tooltip->set_light_point(field, target);
    return tooltip;
}

// Unmirrored, the tooltip lies above the target and mostly to its left: target (500, 300), size
// 200 x 100 and offset 20 give (320, 200). Mirroring left to right moves the left edge to x -
// offset, and mirroring top to bottom moves the top edge to y. Once either mirror is on, the
// result is final and asks for nothing more, so a target near the top left corner has to request
// both in the same pass.
PointerPass pointer_pass(int x, int y, int offset, math::Dimensions2<int> size, math::Dimensions2<int> screen,
    bool mirrored_left_right, bool mirrored_top_bottom)
{
    const int w = size.width, h = size.height;
    PointerPass pass;
    if (mirrored_left_right && mirrored_top_bottom) {
        pass.position = {x - offset, y};
        return pass;
    }
    if (mirrored_left_right) {
        pass.position = {x - offset, y - h};
        return pass;
    }
    if (mirrored_top_bottom) {
        pass.position = {x - w + offset, y};
        return pass;
    }
    int left = x - w + offset;
    const int top = y - h;
    bool pushed = false;
    // The right edge is at x + offset: on a screen 800 wide, x = 790 with offset 20 reaches 810,
    // and a tooltip 200 wide is pushed back to left = 600.
    if (left + w > screen.width) {
        left = screen.width - w;
        pushed = true;
    }
    // top + h is simply y, so this holds only for a target below the screen, and the early return
    // skips the mirrors.
    if (top + h > screen.height) {
        pass.position = {left, screen.height - h};
        return pass;
    }
    pass.position = {left, top};
    // After a push from the right no mirror is requested, even with a negative top; the
    // inside_area() test in the callers then settles for the corner.
    if (!pushed) {
        pass.mirror_left_right = left < 0;
        pass.mirror_top_bottom = top < 0;
    }
    return pass;
}

namespace {

bool inside_area(math::Point2<int> at, math::Dimensions2<int> size)
{
    return at.x >= 0 && at.x + size.width <= kAreaWidth && at.y >= 0 && at.y + size.height <= kAreaHeight;
}

} // namespace

math::Point2<int> pointer_tooltip_position(int x, int y, math::Dimensions2<int> size)
{
    bool left_right = false, top_bottom = false;
    // Ends after two passes at most, as a mirrored pass requests nothing. Target (50, 60) with
    // size 200 x 100 first gives (-130, -40), asks for both mirrors, and then lands at (30, 60).
    for (;;) {
        const PointerPass pass
            = pointer_pass(x, y, kPointerOffset, size, {kAreaWidth, kAreaHeight}, left_right, top_bottom);
        if (!pass.mirror_left_right && !pass.mirror_top_bottom)
            return inside_area(pass.position, size) ? pass.position : math::Point2<int>{0, 0};
        left_right = left_right || pass.mirror_left_right;
        top_bottom = top_bottom || pass.mirror_top_bottom;
    }
}

void place_pointer_tooltip(TutorTooltip& tooltip, int x, int y, int offset)
{
    const tovak::ui::Size screen = tovak::ui::screen_size();
    for (;;) {
        // A tooltip taller than half the screen gets two thirds of its width, 533 on a screen 800
        // wide. This comes before the pass, which reads the resulting dimensions, and is checked
        // again after each relayout.
        if (2 * tooltip.dimensions().height > screen.height)
            tooltip.set_width(2 * screen.width / 3);
        const PointerPass pass = pointer_pass(
            x, y, offset, tooltip.dimensions(), screen, tooltip.flipped_horizontally(), tooltip.flipped_vertically());
        tooltip.set_position(pass.position);
        if (!pass.mirror_left_right && !pass.mirror_top_bottom)
            return;
        if (pass.mirror_left_right)
            tooltip.flip_horizontally();
        if (pass.mirror_top_bottom)
            tooltip.flip_vertically();
        // Must follow the flips and precede the next pass, which reads the dimensions again.
        tooltip.relayout();
    }
}

} // namespace tovak::brakken::gui
