/*
 * Does the side arithmetic modulo 4: opposite_side and neighbour_cell go through rotate_side, so
 * they also take sides outside 0 to 3.
 */
#include "pipe/Sides.h"

namespace tovak::pipe {

int32_t side_from_letter(char letter)
{
    switch (letter) {
    case 'U':
        return 0;
    case 'R':
        return 1;
    case 'D':
        return 2;
    case 'L':
        return 3;
    default:
        return -1;
    }
}

int32_t opposite_side(int32_t side) { return rotate_side(side, 2); }

Cell neighbour_cell(Cell cell, int32_t side)
{
    // Turning by 0 only brings the side into range; -1 becomes 3 and steps left.
    switch (rotate_side(side, 0)) {
    case 0:
        return {cell.x, cell.y - 1};
    case 1:
        return {cell.x + 1, cell.y};
    case 2:
        return {cell.x, cell.y + 1};
    default:
        return {cell.x - 1, cell.y};
    }
}

int32_t rotate_side(int32_t side, int32_t quarters)
{
    // In 64 bits so that no sum overflows; the remainder is made not negative.
    const int64_t turned = (static_cast<int64_t>(side) + quarters) % 4;
    // The remainder keeps the dividend's sign: side 0 turned by -1 gives -1, then 3.
    return static_cast<int32_t>(turned < 0 ? turned + 4 : turned);
}

} // namespace tovak::pipe
