#pragma once
// Plays the jigsaw puzzle from outside: it takes the topmost loose piece by an opaque pixel near
// its middle and drops it so that the piece lands on its home.
#include "library/Geometry.h"

#include <optional>

namespace tovak::puzzle {
class Puzzle;
}

namespace minigametest {

struct PuzzleMove {
    tovak::math::Point2<int> press;
    tovak::math::Point2<int> release;
};

// The next piece to drag home, none when no loose piece is left. The press lies on a pixel of
// alpha 10 or more, sought from the middle out, of the last loose piece in the list, which no
// loose piece covers; the release lies the way from the piece's place to its home further on.
std::optional<PuzzleMove> next_puzzle_move(const tovak::puzzle::Puzzle& game);

} // namespace minigametest
