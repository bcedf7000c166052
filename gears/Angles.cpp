#include "gears/Angles.h"

#include <cmath>

namespace tovak::gears {

float sign(float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }

float wrap(float x, float lo, float hi)
{
    const float span = hi - lo;
    if (!std::isfinite(x))
        return lo;
    // Beyond this a float has no room left for the steps to be exact, or to change x at all.
    if (std::fabs(x) > 1.0e6f * span) {
        x = std::fmod(x - lo, span) + lo;
    }
    while (x < lo)
        x += span;
    while (x >= hi)
        x -= span;
    return x;
}

float round_half_away(float t) { return std::trunc(t + 0.5f * sign(t)); }

} // namespace tovak::gears
