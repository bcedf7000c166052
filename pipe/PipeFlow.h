#pragma once
// The flow of the pipe board: from a pair's source through the pipes of idle elements. A search
// from one source reaches a set of (cell, entry side) arrivals; a pair is joined when its target
// is reached at an outlet, and a cell is lit when some pair's flow reaches it at an opening.
// Each result of one search holds until an element turns or changes its state.
#include "pipe/Sides.h"

#include <cstdint>
#include <vector>

namespace tovak::pipe {

class PipeConnection;
struct NeedConnect;

class PipeFlow {
public:
    // Forgets the results.
    void invalidate() { m_valid = false; }
    bool pair_joined(PipeConnection& game, size_t pair);
    bool all_joined(PipeConnection& game);
    bool lit(PipeConnection& game, Cell cell);

private:
    void compute(PipeConnection& game);
    // The entry sides (bits 0 to 3) at which the flow from the pair's source arrives in each cell.
    void search(PipeConnection& game, const NeedConnect& pair, std::vector<uint8_t>& arrivals);

    bool m_valid = false;
    std::vector<bool> m_joined;
    std::vector<bool> m_lit;
    // Scratch of a search, kept to spare the allocations.
    std::vector<uint8_t> m_arrivals;
    std::vector<uint8_t> m_pushed;
    struct Entry {
        Cell cell;
        int32_t side;
    };
    std::vector<Entry> m_stack;
};

} // namespace tovak::pipe
