/*
 * Computes the overlap of fractional rectangles in doubles throughout.
 */
#include "engine/types/Rect.h"

namespace Engine {

DoubleRect DoubleRect::Intersection(const DoubleRect& other) const
{
    return RectDetail::Intersect<DoubleRect, double, double>(*this, other);
}

} // namespace Engine
