#pragma once
// The lessons' tooltips: one centred in a box, and one placed beside a target point of the scene
// with its frame's pointer on the point (mirrored near the left and top edges, pushed back near the
// right and bottom ones, and put at (0, 0) when it cannot lie inside the 800 x 600 screen).
#include "gui/tutor/TutorTooltip.h"
#include "library/Geometry.h"

#include <boost/shared_ptr.hpp>
#include <string>

namespace tovak::brakken::gui {

boost::shared_ptr<TutorTooltip> make_tutor_tooltip(const std::wstring& text, const math::Box2& box);
boost::shared_ptr<TutorTooltip> make_pointer_tooltip(
    const std::wstring& text, const math::Point2<int>& target, const TutorTooltip::Highlight& highlight);
boost::shared_ptr<TutorTooltip> make_lit_pointer_tooltip(const std::wstring& text, tutor::TutorField& field,
    const math::Point2<int>& target, const TutorTooltip::Highlight& highlight);

// The pointer's corner `offset` pixels in from the tooltip's corner, on the target.
void place_pointer_tooltip(TutorTooltip& tooltip, int x, int y, int offset);

// One pass of the placement of a w x h tooltip on a W x H screen: where it goes with the frame
// mirrored as it is, or which mirrors it needs first (then the pass runs again).
struct PointerPass {
    math::Point2<int> position;
    bool mirror_left_right = false;
    bool mirror_top_bottom = false;
};
PointerPass pointer_pass(int x, int y, int offset, math::Dimensions2<int> size, math::Dimensions2<int> screen,
    bool mirrored_left_right, bool mirrored_top_bottom);

// Where a pointer tooltip of a fixed size ends on an 800 x 600 screen: the passes with the mirrors
// they ask for, then (0, 0) when it does not lie inside.
math::Point2<int> pointer_tooltip_position(int x, int y, math::Dimensions2<int> size);

} // namespace tovak::brakken::gui
