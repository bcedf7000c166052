#pragma once
// Plays the pipe game from outside: it reads each cell's kind, rotation and whether it turns,
// searches the rotations of the turnable cells along the paths from each source with a check of
// its own, and gives the presses that bring the board there. The literal flow searches, one per
// question and nothing kept, are the oracle the game's own flow is compared with.
#include "pipe/Sides.h"

#include <optional>
#include <utility>
#include <vector>

namespace tovak::pipe {
class PipeConnection;
}

namespace minigametest {

// A rotation per cell, row by row.
using PipeRotations = std::vector<int>;

PipeRotations current_rotations(const tovak::pipe::PipeConnection& game);
// Every pair joined with the cells at these rotations, every element lying still.
bool pipes_joined(const tovak::pipe::PipeConnection& game, const PipeRotations& rotations);
// Rotations that join every pair, the cells off the paths as they are; none when there are none.
std::optional<PipeRotations> solve_pipes(const tovak::pipe::PipeConnection& game);
// The clockwise quarter turns (1 to 3) each cell needs to get from the game's rotations there.
std::vector<std::pair<tovak::pipe::Cell, int>> turns_to(
    const tovak::pipe::PipeConnection& game, const PipeRotations& rotations);

// One flow search from a source per question, as the rules state them.
bool literal_is_complete(const tovak::pipe::PipeConnection& game);
bool literal_is_lit(const tovak::pipe::PipeConnection& game, tovak::pipe::Cell cell);
// Every cell's answer, row by row, each cell searched for on its own.
std::vector<bool> literal_lit_cells(const tovak::pipe::PipeConnection& game);

} // namespace minigametest
