// Fills, lines, anti-aliased lines and coverage spans written straight into the locked surface
// of a surface image, one member per draw mode. The colour becomes surface channels once per
// call; the inner loops are integer multiply, shift and mask.
#include "engine/graphics/DDImage.h"
#include "engine/graphics/PixelRows.h"
#include "engine/graphics/SurfacePixels.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace Engine {

namespace {

// Sum over the three channels of f(mask).
template <typename F>
inline uint32_t Channels(const SurfacePixels& s, F f)
{
    return f(s.mMask[0]) + f(s.mMask[1]) + f(s.mMask[2]);
}

// The rectangle cut to the image: callers clip, this keeps a stray caller inside the surface.
Rect Inside(const Rect& rect, const DDImage& image)
{
    return rect.Intersection(Rect(0, 0, image.mWidth, image.mHeight));
}

template <typename Pixel, typename Op>
void ForEachPixel(const SurfacePixels& s, const Rect& r, Op op)
{
    for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
        Pixel* row = s.Row<Pixel>(y) + r.mX;
        for (int x = 0; x < r.mWidth; ++x)
            row[x] = static_cast<Pixel>(op(static_cast<uint32_t>(row[x])));
    }
}

template <typename Pixel>
void FillWith(const SurfacePixels& s, const Rect& r, uint32_t value)
{
    // Rows as wide as the surface are filled as one run, with the spare bytes that end each row
    // but the last: nothing reads those, and a long run is written faster than its rows one by
    // one (a screen's worth takes the processor's string store).
    const int rowBytes = r.mWidth * int(sizeof(Pixel));
    if (r.mX == 0 && r.mWidth == s.mWidth && s.mPitchBytes >= rowBytes && s.mPitchBytes % int(sizeof(Pixel)) == 0) {
        const size_t rowPixels = size_t(s.mPitchBytes) / sizeof(Pixel);
        PixelRows::Fill(
            s.Row<Pixel>(r.mY), size_t(r.mHeight - 1) * rowPixels + size_t(r.mWidth), static_cast<Pixel>(value));
        return;
    }
    for (int y = r.mY; y < r.mY + r.mHeight; ++y)
        PixelRows::Fill(s.Row<Pixel>(y) + r.mX, size_t(r.mWidth), static_cast<Pixel>(value));
}

// The additive combination of the fills and lines: each channel of d plus its addend through
// the channel's add table.
struct AdditiveColor {
    const SurfacePixels& mS;
    uint32_t mAdd[3];

    AdditiveColor(const SurfacePixels& s, const Color& color) : mS(s)
    {
        uint32_t a = Component(color.mAlpha);
        uint32_t c[3] = {Component(color.mRed), Component(color.mGreen), Component(color.mBlue)};
        for (int i = 0; i < 3; ++i)
            mAdd[i] = ((c[i] * a) / 255) >> (8 - s.mBits[i]);
    }
    uint32_t operator()(uint32_t d) const { return mS.AddToChannels(d, mAdd); }
};

// The colour of the anti-aliased line and the coverage spans: each channel scaled to its mask.
uint32_t ScaledColor(const SurfacePixels& s, const Color& color)
{
    uint32_t c[3] = {Component(color.mRed), Component(color.mGreen), Component(color.mBlue)};
    return ((s.mMask[2] * c[2]) >> 8 & s.mMask[2]) | ((s.mMask[1] * c[1]) >> 8 & s.mMask[1])
        | ((s.mMask[0] * c[0]) >> 8 & s.mMask[0]);
}

// Blends of a surface colour C over d with an 8-bit weight w, in the three forms of the
// anti-aliased line.
struct WeightedBlend {
    const SurfacePixels& mS;
    uint32_t mC;
    uint32_t mSpreadMask = 0; // the 16-bit spread form, when the layout has one

    WeightedBlend(const SurfacePixels& s, uint32_t c) : mS(s), mC(c)
    {
        if (s.mBitCount == 16 && s.mMask[1] == 0x03E0)
            mSpreadMask = kSpread555;
        else if (s.mBitCount == 16 && s.mMask[1] == 0x07E0)
            mSpreadMask = kSpread565;
    }
    uint32_t operator()(uint32_t d, uint32_t w) const
    {
        if (mS.mBitCount == 32) {
            return ((((mC & 0x00FF00FFu) * w + (d & 0x00FF00FFu) * (256 - w)) >> 8) & 0x00FF00FFu)
                | ((((mC & 0x0000FF00u) * w + (d & 0x0000FF00u) * (256 - w)) >> 8) & 0x0000FF00u);
        }
        if (mSpreadMask) {
            uint32_t sum = Spread(mC, mSpreadMask) * (w >> 3) + Spread(d, mSpreadMask) * ((256 - w) >> 3);
            return Fold((sum >> 5) & mSpreadMask);
        }
        return Channels(mS, [&](uint32_t m) { return (((mC & m) * w + (d & m) * (256 - w)) >> 8) & m; });
    }
};

} // namespace

void DDImage::FillRectNormal(const Rect& rect, const Color& color)
{
    if (mNoLock)
        return;
    LockedPixels locked(*this);
    if (!locked)
        return;
    const SurfacePixels& s = *locked;
    Rect r = Inside(rect, *this);
    if (r.mWidth <= 0 || r.mHeight <= 0)
        return;
    uint32_t a = Component(color.mAlpha);
    uint32_t c[3] = {Component(color.mRed), Component(color.mGreen), Component(color.mBlue)};
    bool sixteen = s.mBitCount == 16;
    if (a == 255) {
        // The 32-bit form has no +1: a component of 255 becomes 254 on an 8-bit channel.
        uint32_t plus = sixteen ? 1 : 0;
        uint32_t p = 0;
        for (int i = 0; i < 3; ++i)
            p |= ((s.mMask[i] * (c[i] + plus)) >> 8) & s.mMask[i];
        if (sixteen)
            FillWith<uint16_t>(s, r, p);
        else
            FillWith<uint32_t>(s, r, p);
        return;
    }
    uint32_t round = sixteen ? 128 : 127;
    uint32_t solid = 0;
    for (int i = 0; i < 3; ++i)
        solid += ((s.mMask[i] * (((a * c[i] + round) >> 8) + 1)) >> 8) & s.mMask[i];
    uint32_t keep = 256 - a;
    if (sixteen) {
        ForEachPixel<uint16_t>(s, r, [&](uint32_t d) {
            return solid + Channels(s, [&](uint32_t m) { return ((m + (d & m) * keep) >> 8) & m; });
        });
    } else if (s.ByteChannels()) {
        // Per byte the channels cannot carry into each other: each stays at most 255.
        for (int y = r.mY; y < r.mY + r.mHeight; ++y)
            PixelRows::FadeRun32(s.Row<uint32_t>(y) + r.mX, size_t(r.mWidth), solid, keep);
    } else {
        ForEachPixel<uint32_t>(s, r,
            [&](uint32_t d) { return solid + Channels(s, [&](uint32_t m) { return (((d & m) * keep) >> 8) & m; }); });
    }
}

void DDImage::FillRectAdditive(const Rect& rect, const Color& color)
{
    if (mNoLock)
        return;
    LockedPixels locked(*this);
    if (!locked)
        return;
    const SurfacePixels& s = *locked;
    Rect r = Inside(rect, *this);
    if (!s.HasTables() || r.mWidth <= 0 || r.mHeight <= 0)
        return;
    AdditiveColor add(s, color);
    if (s.mBitCount == 16)
        ForEachPixel<uint16_t>(s, r, add);
    else
        ForEachPixel<uint32_t>(s, r, add);
}

namespace {

// The walk of the plain line: calls plot(x, y) for each pixel, in the order the line is drawn.
template <typename Plot>
void WalkLine(double x1, double y1, double x2, double y2, Plot plot)
{
    double dx = x2 - x1, dy = y2 - y1;
    double minX = std::min(x1, x2), maxX = std::max(x1, x2);
    double minY = std::min(y1, y2), maxY = std::max(y1, y2);
    auto trunc = [](double v) { return static_cast<int>(v); };
    if (std::fabs(dx) <= std::fabs(dy)) {
        if (dy < 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            dx = -dx;
            dy = -dy;
        }
        int step = 1;
        if (dx < 0) {
            step = -1;
            dx = -dx;
        }
        int x = trunc(x1);
        plot(x, trunc(y1));
        int row = trunc(1.0 + y1);
        if (row > y2)
            return;
        int error = trunc((x1 - trunc(x1)) * trunc(2 * dx) + trunc(2 * dx - dy));
        for (; row <= y2; ++row) {
            if (error < 1) {
                error += trunc(2 * dx);
            } else {
                x += step;
                if (x < minX || x > maxX || row < minY || row > maxY)
                    return;
                error += trunc(2 * (dx - dy));
            }
            plot(x, row);
        }
    } else {
        if (dx < 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            dx = -dx;
            dy = -dy;
        }
        int step = 1;
        if (dy < 0) {
            step = -1;
            dy = -dy;
        }
        int row = trunc(y1);
        plot(trunc(x1), row);
        int error = trunc((y1 - trunc(y1)) * trunc(2 * dy) + trunc(2 * dy - dx));
        for (int column = trunc(x1) + 1; column <= x2; ++column) {
            if (error < 1) {
                error += trunc(2 * dy);
            } else {
                if (column < minX)
                    return;
                row += step;
                if (row < minY || row > maxY || column < minX || column > maxX)
                    return;
                error += trunc(2 * (dy - dx));
            }
            plot(column, row);
        }
    }
}

// Plots through op on a surface of either depth, skipping points off the image (callers clip;
// a line's own rounding must not write past the surface).
template <typename Op>
void PlotLine(const DDImage& image, const SurfacePixels& s, double x1, double y1, double x2, double y2, Op op)
{
    auto plot = [&](auto pixel, int x, int y) {
        if (x < 0 || y < 0 || x >= image.mWidth || y >= image.mHeight)
            return;
        auto* p = s.Row<decltype(pixel)>(y) + x;
        *p = static_cast<decltype(pixel)>(op(static_cast<uint32_t>(*p)));
    };
    if (s.mBitCount == 16)
        WalkLine(x1, y1, x2, y2, [&](int x, int y) { plot(uint16_t(), x, y); });
    else
        WalkLine(x1, y1, x2, y2, [&](int x, int y) { plot(uint32_t(), x, y); });
}

bool FiniteLine(double x1, double y1, double x2, double y2)
{
    // Far-off end points would overflow the walk's integers; the drawing context clips lines
    // to the image long before that.
    auto ok = [](double v) { return std::isfinite(v) && std::fabs(v) < 1.0e8; };
    return ok(x1) && ok(y1) && ok(x2) && ok(y2);
}

} // namespace

void DDImage::DrawLineNormal(double startX, double startY, double endX, double endY, const Color& color)
{
    if (mNoLock || !FiniteLine(startX, startY, endX, endY))
        return;
    LockedPixels locked(*this);
    if (!locked)
        return;
    const SurfacePixels& s = *locked;
    uint32_t a = Component(color.mAlpha);
    uint32_t c[3] = {Component(color.mRed), Component(color.mGreen), Component(color.mBlue)};
    if (a == 255) {
        uint32_t p = 0;
        for (int i = 0; i < 3; ++i)
            p += (((s.mMask[i] >> 1) + s.mMask[i] * c[i]) >> 8) & s.mMask[i];
        PlotLine(*this, s, startX, startY, endX, endY, [p](uint32_t) { return p; });
        return;
    }
    uint32_t solid = 0;
    for (int i = 0; i < 3; ++i)
        solid += (((s.mMask[i] >> 1) + s.mMask[i] * ((a * c[i] + 128) >> 8)) >> 8) & s.mMask[i];
    uint32_t keep = 256 - a;
    PlotLine(*this, s, startX, startY, endX, endY, [&](uint32_t d) {
        return solid + Channels(s, [&](uint32_t m) { return (((m >> 1) + (d & m) * keep) >> 8) & m; });
    });
}

void DDImage::DrawLineAdditive(double startX, double startY, double endX, double endY, const Color& color)
{
    if (mNoLock || !FiniteLine(startX, startY, endX, endY))
        return;
    LockedPixels locked(*this);
    if (!locked)
        return;
    const SurfacePixels& s = *locked;
    if (!s.HasTables())
        return;
    PlotLine(*this, s, startX, startY, endX, endY, AdditiveColor(s, color));
}

namespace {

// A 16.16 gradient kept inside the int range (a near-flat double span can make it huge).
int32_t Gradient(double value)
{
    if (!(value < 2147483647.0))
        return std::numeric_limits<int32_t>::max();
    if (!(value > -2147483647.0))
        return -std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

} // namespace

void DDImage::DrawAntiAliasedLineNormal(double startX, double startY, double endX, double endY, const Color& color)
{
    if (!FiniteLine(startX, startY, endX, endY))
        return;
    LockedPixels locked(*this);
    if (!locked)
        return;
    const SurfacePixels& s = *locked;

    // From the end with the smaller y.
    double xs = startX, ys = startY, xe = endX, ye = endY;
    if (static_cast<int>(ye) < static_cast<int>(ys)) {
        std::swap(xs, xe);
        std::swap(ys, ye);
    }
    int x = static_cast<int>(xs), y = static_cast<int>(ys);
    int xEnd = static_cast<int>(xe), yEnd = static_cast<int>(ye);
    int dx = xEnd - x, dy = yEnd - y;
    int step = dx >= 0 ? 1 : -1;
    bool alongY = std::abs(dx) < dy;

    uint32_t a = Component(color.mAlpha);
    WeightedBlend blend(s, ScaledColor(s, color));
    auto plot = [&](int px, int py, uint32_t w) {
        if (px < 0 || py < 0 || px >= mWidth || py >= mHeight)
            return;
        uint32_t weight = ((a + 1) * w) >> 8;
        if (s.mBitCount == 16) {
            uint16_t* p = s.Row<uint16_t>(py) + px;
            *p = static_cast<uint16_t>(blend(*p, weight));
        } else {
            uint32_t* p = s.Row<uint32_t>(py) + px;
            *p = blend(*p, weight);
        }
    };

    uint32_t f
        = static_cast<uint32_t>(65536.0 * std::fabs(ys - static_cast<int>(ys)) * std::fabs(xs - static_cast<int>(xs)));
    plot(x, y, 255 - (f >> 8));
    // A line of one pixel has no gradient to follow (its 0 / 0 is never computed).
    if (dx != 0 || dy != 0) {
        double ddx = std::fabs(xe - xs), ddy = ye - ys;
        if (alongY) {
            uint32_t gradient = static_cast<uint32_t>(Gradient(65536.0 * ddx / ddy));
            for (int i = 0; i < dy - 1; ++i) {
                ++y;
                f += gradient;
                if (f > 0xFFFF) {
                    x += step;
                    f &= 0xFFFF;
                }
                plot(x, y, 255 - (f >> 8));
                if (x + step >= 0 && x + step < mWidth)
                    plot(x + step, y, f >> 8);
            }
        } else {
            uint32_t gradient = ddx > 0 ? static_cast<uint32_t>(Gradient(65536.0 * ddy / ddx)) : 0;
            for (int i = 0; i < std::abs(dx) - 1; ++i) {
                x += step;
                f += gradient;
                if (f >= 0x10000) {
                    ++y;
                    f &= 0xFFFF;
                }
                plot(x, y, 255 - (f >> 8));
                if (y < mHeight - 1)
                    plot(x, y + 1, f >> 8);
            }
        }
    }
    plot(xEnd, yEnd, 255 - (f >> 8));
}

void DDImage::DrawAntiAliasedLineAdditive(double, double, double, double, const Color&) { }

void DDImage::SurfaceCoverageSpans(const Span* spans, int count, const Color& color, const unsigned char* coverage,
    int coverX, int coverY, int coverWidth)
{
    if (mNoLock)
        return;
    LockedPixels locked(*this);
    if (!locked)
        return;
    const SurfacePixels& s = *locked;
    uint32_t a = Component(color.mAlpha);
    uint32_t c = ScaledColor(s, color);
    auto blend = [&](uint32_t d, uint32_t w) {
        return Channels(s, [&](uint32_t m) { return (((c & m) * w + (d & m) * (256 - w)) >> 8) & m; });
    };
    for (int k = 0; k < count; ++k) {
        const Span& span = spans[k];
        if (span.mY < 0 || span.mY >= mHeight)
            continue;
        int from = std::max(span.mX, 0), to = std::min(span.mX + span.mWidth, mWidth);
        ptrdiff_t coverRow = static_cast<ptrdiff_t>(span.mY - coverY) * coverWidth - coverX;
        for (int x = from; x < to; ++x) {
            uint32_t w = ((coverage[coverRow + x] + 1u) * a) >> 8;
            if (s.mBitCount == 16) {
                uint16_t* p = s.Row<uint16_t>(span.mY) + x;
                *p = static_cast<uint16_t>(blend(*p, w));
            } else {
                uint32_t* p = s.Row<uint32_t>(span.mY) + x;
                *p = blend(*p, w);
            }
        }
    }
}

} // namespace Engine
