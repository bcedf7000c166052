#pragma once
// The runs the caught line would make if it were let go at the nearest aligned position: the
// board cells that would join them, the line's elements that would complete them, and that
// position as a cell offset along the line.
#include "linematch/BoardGeometry.h"

#include <cstdint>
#include <vector>

namespace tovak::linematch {

struct MatchPreview {
    std::vector<Cell> board_cells;
    std::vector<int32_t> line_elements;
    int32_t aligned_offset = -1;

    bool empty() const { return board_cells.empty() && line_elements.empty(); }
    void clear()
    {
        board_cells.clear();
        line_elements.clear();
        aligned_offset = -1;
    }
};

} // namespace tovak::linematch
