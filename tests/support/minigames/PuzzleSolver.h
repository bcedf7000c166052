#pragma once
// Plays the jigsaw puzzle from outside: it takes the topmost loose piece it can reach by an opaque
// pixel near its middle and drops it so that the piece lands on its home.
#include "library/Geometry.h"

#include <optional>
#include <vector>

namespace tovak::puzzle {
class Puzzle;
}

namespace minigametest {

struct PuzzleMove {
    tovak::math::Point2<int> press;
    tovak::math::Point2<int> release;
};

// The next piece to drag home, none when no loose piece is left or none can be reached. The press
// lies on a pixel the game takes the piece by (alpha 10 or more, no loose piece above it),
// sought from the piece's middle out; the release lies the way from the piece's place to its
// home further on. Neither lies in one of the `covered` boxes (right and bottom edges outside):
// the host's controls over the board there take the press and the release. The last loose
// piece in the list is taken first; a lower one only when every point of those above is
// covered.
std::optional<PuzzleMove> next_puzzle_move(
    const tovak::puzzle::Puzzle& game, const std::vector<tovak::math::Box2>& covered = {});

} // namespace minigametest
