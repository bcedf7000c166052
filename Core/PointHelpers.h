#pragma once
// The point text of the data files ("12; -7") as integer points and float vectors. The logic
// reads the same texts, so the parsing lives there; the game data uses it under its own names.
#include "logic/PointText.h"

namespace tovak::brakken::core {

using logic::str_to_point;
using logic::str_to_vector2;

} // namespace tovak::brakken::core
