/*
 * Wraps coordinates into a half-open range by remainder, for whole and fractional values and for
 * points.
 */
#include "linematch/BoardGeometry.h"

#include <cmath>

namespace tovak::linematch {

int wrap_into(int value, int low, int high)
{
    // Wider than int, so the subtractions cannot overflow.
    const long long span = static_cast<long long>(high) - low;
    if (span <= 0)
        return value;
    long long offset = (static_cast<long long>(value) - low) % span;
    // The remainder keeps the dividend's sign: -3 into [10, 50) gives -13, raised to 27, hence 37.
    if (offset < 0)
        offset += span;
    return static_cast<int>(low + offset);
}

float wrap_into(float value, float low, float high)
{
    const float span = high - low;
    // Written as a negation, so a NaN span also returns the value unchanged.
    if (!(span > 0.0f) || !std::isfinite(value))
        return value;
    float offset = std::fmod(value - low, span);
    if (offset < 0.0f)
        offset += span;
    // A tiny negative remainder can round up to the span itself.
    if (offset >= span)
        offset -= span;
    return low + offset;
}

math::Point2<int> wrap_point_into(math::Point2<int> point, const BoardRect& rect)
{
    return {wrap_into(point.x, rect.left, rect.right), wrap_into(point.y, rect.top, rect.bottom)};
}

} // namespace tovak::linematch
