/*
 * Finds where two lines cross, using 2D cross products of their directions.
 */
#include "library/Geometry.h"

namespace tovak::math {

bool intersect_lines(const Line2& a, const Line2& b, Point2<float>& out)
{
    const Vector2<float>& u = a.direction;
    const Vector2<float>& v = b.direction;
    float d = u.x * v.y - u.y * v.x;
    if (std::fabs(d) < 0.000001f)
        return false;
    // The distance along b in units of v: a from (0,0) along (1,0) and b from (2,3) along (0,-1)
    // give t = 3, crossing at (2,0).
    float t = (u.x * (a.point.y - b.point.y) - u.y * (a.point.x - b.point.x)) / d;
    out = b.point + v * t;
    return true;
}

} // namespace tovak::math
