#pragma once
// Random numbers and places drawn from the program's 15-bit generator (Engine::RuntimeRand), so
// a seed fixes every draw.
#include "library/Geometry.h"

namespace tovak::brakken::gui {

// min + r * (max - min) * (1 / 32767) in float: both ends can come out.
float random_between(float min, float max);
// The menu scene's form of the same draw, a + r * (b - a) / 32767 in float, which rounds apart
// from random_between in the last bit now and then.
float random_range(float a, float b);
// r / 32767 of the next draw r: 0 to 1.
float random_fraction();

// A point on the top, right or bottom edge of the 800 x 600 logical screen pushed out by half the
// size, so a thing of that size centred there is just out of sight; never on the left edge.
math::Point2<float> random_offscreen_point(const math::Vector2<float>& size);

} // namespace tovak::brakken::gui

namespace tovak::brakken::gui {

// The parallelogram spanned from c0 by c1 - c0 and c3 - c0 (c2 is not needed).
struct Parallelogram {
    math::Point2<float> c0, c1, c3;
};

// A random point of the area where a thing of that size, centred on it, fits; a margin larger than
// half its edge becomes half the edge. Two draws, the one along c3 - c0 first.
math::Point2<float> random_point_in(const Parallelogram& area, const math::Vector2<float>& size);

} // namespace tovak::brakken::gui
