#pragma once
// The two functions the host screen hands to every mini-game's settings: where the mouse is, in
// the screen's own coordinates, and how to tell the listeners that the game did something.
#include "library/Geometry.h"

#include <functional>

namespace tovak::minigames {

using MousePosition = std::function<math::Point2<int>()>;
// May be empty: then nothing is told.
using GameEvent = std::function<void()>;

} // namespace tovak::minigames
