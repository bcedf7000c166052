#pragma once
// Plays the gears game from outside: it asks the plain search of the snap rule where each loose
// gear could go, and sets the one that joins the chain of the start gear, finishing the chain when
// some gear can, else reaching nearest to the finish axis.
#include "library/Geometry.h"

#include <optional>

namespace tovak::gears {
class Gears;
}

namespace minigametest {

struct GearsMove {
    int gear = -1; // index in the game's gear list
    int axis = -1;
    // Where the gear is taken, and where the mouse lets it go so that its centre lands on the axis.
    tovak::math::Point2<int> press;
    tovak::math::Point2<int> release;
};

// None when no loose gear can join the start gear's chain.
std::optional<GearsMove> next_gears_move(const tovak::gears::Gears& game);

} // namespace minigametest
