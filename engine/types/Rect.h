#pragma once

namespace Engine {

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
    // A width or height of exactly 0 is kept with its position.
    Rect Intersection(const Rect& other) const;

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
