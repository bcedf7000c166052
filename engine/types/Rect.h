#pragma once

#include <algorithm>
#include <cstdint>

namespace Engine {

namespace RectDetail {

// The overlap of a and b; the right and bottom edges in a wider type so huge rectangles
// cannot overflow.
template <typename R, typename T, typename Wide>
R Intersect(const R& a, const R& b)
{
    T left = std::max(a.mX, b.mX);
    T top = std::max(a.mY, b.mY);
    Wide right = std::min(static_cast<Wide>(a.mX) + a.mWidth, static_cast<Wide>(b.mX) + b.mWidth);
    Wide bottom = std::min(static_cast<Wide>(a.mY) + a.mHeight, static_cast<Wide>(b.mY) + b.mHeight);
    Wide width = right - left;
    Wide height = bottom - top;
    if (width < 0 || height < 0)
        return R();
    return R(left, top, static_cast<T>(width), static_cast<T>(height));
}

} // namespace RectDetail

// Integer rectangle: top-left corner and size; it covers x .. x + width - 1.
class Rect {
public:
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;

    Rect() = default;
    Rect(int x, int y, int width, int height) : mX(x), mY(y), mWidth(width), mHeight(height) { }

    // The overlap of both; all zeros when the width or height comes out negative.
    // A width or height of exactly 0 is kept with its position. (Inline: every blit clips.)
    Rect Intersection(const Rect& other) const { return RectDetail::Intersect<Rect, int, int64_t>(*this, other); }

    bool operator==(const Rect& o) const
    {
        return mX == o.mX && mY == o.mY && mWidth == o.mWidth && mHeight == o.mHeight;
    }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

// The same in doubles, for source rectangles with fractional edges.
class DoubleRect {
public:
    double mX = 0.0;
    double mY = 0.0;
    double mWidth = 0.0;
    double mHeight = 0.0;

    DoubleRect() = default;
    DoubleRect(double x, double y, double width, double height) : mX(x), mY(y), mWidth(width), mHeight(height) { }
    explicit DoubleRect(const Rect& r) : mX(r.mX), mY(r.mY), mWidth(r.mWidth), mHeight(r.mHeight) { }

    DoubleRect Intersection(const DoubleRect& other) const;

    bool operator==(const DoubleRect& o) const
    {
        return mX == o.mX && mY == o.mY && mWidth == o.mWidth && mHeight == o.mHeight;
    }
};

} // namespace Engine
