#pragma once
// A flight through points at an even pace: a rough curve through the points (parameters = the
// chord lengths) is sampled finely and the flight's curve gets the same points with the measured
// arc lengths as parameters, so stepping its parameter by speed x dt moves at that speed.
#include "gui/render/CubicInterpolator.h"

#include <vector>

namespace tovak::brakken::gui {

// Fills `path` (emptied first, its own end tangents kept) through the points; the sampling step is
// the chord length x 0.00001, at least `min_step`.
void build_arc_length_path(const std::vector<math::Vector2<float>>& points, float min_step, g::CubicInterpolator& path);

} // namespace tovak::brakken::gui
