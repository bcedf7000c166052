#include "engine/types/Rect.h"

#include <algorithm>
#include <cstdint>

namespace Engine {

namespace {

template <typename R, typename T, typename Wide>
R Intersect(const R& a, const R& b)
{
    T left = std::max(a.mX, b.mX);
    T top = std::max(a.mY, b.mY);
    // Right and bottom edges in a wider type so huge rectangles cannot overflow.
    Wide right = std::min(static_cast<Wide>(a.mX) + a.mWidth, static_cast<Wide>(b.mX) + b.mWidth);
    Wide bottom = std::min(static_cast<Wide>(a.mY) + a.mHeight, static_cast<Wide>(b.mY) + b.mHeight);
    Wide width = right - left;
    Wide height = bottom - top;
    if (width < 0 || height < 0)
        return R();
    return R(left, top, static_cast<T>(width), static_cast<T>(height));
}

} // namespace

Rect Rect::Intersection(const Rect& other) const { return Intersect<Rect, int, int64_t>(*this, other); }

DoubleRect DoubleRect::Intersection(const DoubleRect& other) const
{
    return Intersect<DoubleRect, double, double>(*this, other);
}

} // namespace Engine
