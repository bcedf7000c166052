#pragma once
// The sides of a pipe cell, clockwise: 0 up, 1 right, 2 down, 3 left; and a cell as (column, row).
#include "library/Geometry.h"

#include <cstdint>

namespace tovak::pipe {

using Cell = math::Point2<int>;

// "U", "R", "D", "L" to 0 to 3; -1 for any other letter.
int32_t side_from_letter(char letter);
int32_t opposite_side(int32_t side);
// The cell one step from `cell` towards the side.
Cell neighbour_cell(Cell cell, int32_t side);
// The side turned by `quarters` clockwise quarter turns (negative: counter-clockwise), in 0 to 3.
int32_t rotate_side(int32_t side, int32_t quarters);

} // namespace tovak::pipe
