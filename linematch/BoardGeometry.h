#pragma once
// Pixel geometry of the line-matching board: its rectangle, and the wrapping of a moved line's
// coordinates around it (a line that leaves one edge comes back at the other).
#include "library/Geometry.h"

namespace tovak::linematch {

// A board cell: column, row; column 0 at the left, row 0 at the top.
using Cell = math::Point2<int>;

struct BoardRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool contains(math::Point2<int> p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }
};

// `value` moved by whole multiples of (high - low) into [low, high); unchanged for an empty range.
int wrap_into(int value, int low, int high);
float wrap_into(float value, float low, float high);
// Both coordinates wrapped into the rectangle.
math::Point2<int> wrap_point_into(math::Point2<int> point, const BoardRect& rect);

} // namespace tovak::linematch
