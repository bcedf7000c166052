/*
 * Draws solid shapes straight into the image's 32-bit pixels: rectangles, plain and anti-aliased
 * lines, and spans weighted by a coverage mask. Horizontal and vertical lines end up in FillRect;
 * sloped ones step through pixels with integer arithmetic and test each against the image bounds.
 * Translucent fills, anti-aliased lines and spans share the Compose step, which takes the
 * destination's alpha into account, while sloped plain lines write alpha 255. Whatever may have
 * written pixels finishes with OnBitsChanged so that derived forms are dropped.
 */
#include "engine/graphics/ApplicationSeam.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/PixelBlend.h"
#include "engine/graphics/PixelBlendSse2.h"
#include "engine/graphics/PixelRows.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace Engine {

using namespace PixelBlend;

namespace {

// Rectangles reach the image already clipped by the drawing context; clipping
// again here keeps a stray caller from writing outside the pixels.
Rect ClipToImage(const Rect& rect, const Image& image)
{
    return rect.Intersection(Rect(0, 0, image.mWidth, image.mHeight));
}

// Rounds toward zero, not down: 3.9 gives 3 and -0.5 gives 0.
int Trunc(double v) { return static_cast<int>(v); }

// Walks the pixels of a line from (x1, y1) to (x2, y2) with an integer error
// term, calling plot(x, y) for each. startError gives the error before the first
// step from the deltas (a: minor, b: major) and the start point.
template <typename StartError, typename Plot>
void WalkLine(double x1, double y1, double x2, double y2, StartError startError, Plot plot)
{
    // From (0,0) to (4,2) the error starts at 0 and changes by +4 or -4, which plots (0,0), (1,0),
    // (2,1), (3,1) and (4,2). The image size is not known here, so plot must reject outside pixels
    // itself.
    double boxMinX = std::min(x1, x2), boxMaxX = std::max(x1, x2);
    double boxMinY = std::min(y1, y2), boxMaxY = std::max(y1, y2);
    double dx = x2 - x1, dy = y2 - y1;
    bool xMajor = std::fabs(dx) > std::fabs(dy);

    // Major coordinate increasing.
    if ((xMajor && dx < 0) || (!xMajor && dy < 0)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        dx = -dx;
        dy = -dy;
    }
    double majorStart = xMajor ? x1 : y1;
    double majorEnd = xMajor ? x2 : y2;
    double minorStart = xMajor ? y1 : x1;
    double minorDelta = xMajor ? dy : dx;
    double majorMin = xMajor ? boxMinX : boxMinY, majorMax = xMajor ? boxMaxX : boxMaxY;
    double minorMin = xMajor ? boxMinY : boxMinX, minorMax = xMajor ? boxMaxY : boxMaxX;
    int minorStep = minorDelta < 0 ? -1 : 1;
    double a = std::fabs(minorDelta);
    double b = std::fabs(xMajor ? dx : dy);

    int major = Trunc(majorStart);
    int minor = Trunc(minorStart);
    // Runs one ahead of major, so the test against majorEnd is made after plotting: with an end of
    // 5.7, pixel 5 is drawn, counter is 6 and the loop stops.
    int counter = Trunc(majorStart + 1.0);
    int error = startError(a, b, minorStart);
    int growSmall = Trunc(2.0 * a);
    int growStep = Trunc((a - b) * 2.0);

    for (;;) {
        if (xMajor)
            plot(major, minor);
        else
            plot(minor, major);
        if (majorEnd < counter)
            break;
        if (error < 1) {
            error += growSmall;
        } else {
            if (counter < majorMin)
                break;
            minor += minorStep;
            // Leaving the box of the two end points ends the line before the stray pixel is
            // plotted.
            if (minor < minorMin || minor > minorMax || counter > majorMax)
                break;
            error += growStep;
        }
        ++major;
        ++counter;
    }
}

} // namespace

// The draw mode is not looked at, nor is it for the straight lines that DrawLine passes on. Alpha
// 0 paints nothing.
void MemoryImage::FillRect(const Rect& rect, const Color& color, int)
{
    uint32_t* bits = GetBits();
    Rect r = ClipToImage(rect, *this);
    if (r.mWidth > 0 && r.mHeight > 0) {
        if (color.mAlpha == 255) {
            uint32_t packed = color.ToInt();
            if (r.mWidth == mWidth) {
                // Whole rows: one stretch of words.
                PixelRows::Fill(
                    bits + static_cast<size_t>(r.mY) * mWidth, size_t(r.mWidth) * size_t(r.mHeight), packed);
            } else {
                for (int y = r.mY; y < r.mY + r.mHeight; ++y)
                    PixelRows::Fill(bits + static_cast<size_t>(y) * mWidth + r.mX, size_t(r.mWidth), packed);
            }
        } else if (color.mAlpha != 0) {
            uint32_t cr = static_cast<uint32_t>(color.mRed), cg = static_cast<uint32_t>(color.mGreen),
                     cb = static_cast<uint32_t>(color.mBlue);
            // One composition per destination alpha value.
            Composition byAlpha[256];
            // The fill's alpha is constant, so the composition depends on the destination's alpha
            // alone; 256 calls replace one per pixel.
            for (int d = 0; d < 256; ++d)
                byAlpha[d] = Compose(d, color.mAlpha);
            for (int y = r.mY; y < r.mY + r.mHeight; ++y)
                FillOverRun(bits + static_cast<size_t>(y) * mWidth + r.mX, r.mWidth, cr, cg, cb, byAlpha);
        }
    }
    OnBitsChanged();
}

void MemoryImage::DrawLine(double startX, double startY, double endX, double endY, const Color& color, int drawMode)
{
    // Both end pixels belong to the line, hence the + 1: from 2.2 to 5.9 covers columns 2 to 5, a
    // width of 4. FillRect clips and calls OnBitsChanged itself.
    if (startY == endY) {
        int x0 = Trunc(std::min(startX, endX)), x1 = Trunc(std::max(startX, endX));
        FillRect(Rect(x0, Trunc(startY), x1 - x0 + 1, 1), color, drawMode);
        return;
    }
    if (startX == endX) {
        int y0 = Trunc(std::min(startY, endY)), y1 = Trunc(std::max(startY, endY));
        FillRect(Rect(Trunc(startX), y0, 1, y1 - y0 + 1), color, drawMode);
        return;
    }
    if (drawMode != DRAWMODE_NORMAL && drawMode != DRAWMODE_ADDITIVE)
        return;

    uint32_t* bits = GetBits();
    // Sloped lines are not clipped beforehand, so each pixel is checked here and null means skip
    // it.
    auto at = [&](int x, int y) -> uint32_t* {
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return nullptr;
        return bits + static_cast<size_t>(y) * mWidth + x;
    };
    uint32_t cr = static_cast<uint32_t>(color.mRed), cg = static_cast<uint32_t>(color.mGreen),
             cb = static_cast<uint32_t>(color.mBlue);

    if (drawMode == DRAWMODE_ADDITIVE) {
        const uint8_t* clamp = AppSeam::GetClampTable(mApp);
        int fr = color.mRed * color.mAlpha / 255, fg = color.mGreen * color.mAlpha / 255,
            fb = color.mBlue * color.mAlpha / 255;
        WalkLine(
            startX, startY, endX, endY, [](double a, double b, double) { return Trunc(2.0 * a - b); },
            [&](int x, int y) {
                if (uint32_t* p = at(x, y))
                    *p = Pack(255, Clamp(clamp, static_cast<int>(Red(*p)) + fr),
                        Clamp(clamp, static_cast<int>(Green(*p)) + fg), Clamp(clamp, static_cast<int>(Blue(*p)) + fb));
            });
    } else {
        // Unlike the additive line, this one counts how far into its pixel the start lies on the
        // minor axis. From (0, 0.5) to (4, 2.5) the error starts at 2 instead of 0, so the first
        // minor step comes one pixel sooner.
        auto startError = [](double a, double b, double minorStart) {
            double fraction = minorStart - Trunc(minorStart);
            return Trunc(fraction * Trunc(2.0 * a) + Trunc(2.0 * a - b));
        };
        if (color.mAlpha == 255) {
            // The shift divides by 256, not 255, so a channel of 255 is stored as 254.
            uint32_t packed = Pack(255, (cr * 255 + 127) >> 8, (cg * 255 + 127) >> 8, (cb * 255 + 127) >> 8);
            WalkLine(startX, startY, endX, endY, startError, [&](int x, int y) {
                if (uint32_t* p = at(x, y))
                    *p = packed;
            });
        } else {
            uint32_t v = static_cast<uint32_t>(color.mAlpha);
            // The colour's share is computed once per line. With alpha 128, a channel of 200 gives
            // 100, and a destination channel of 100 adds 50, making 150. The two shares never
            // exceed 255 together, so no clamp is needed.
            auto k = [v](uint32_t c) { return (((c * v + 128) >> 8) * 255 + 127) >> 8; };
            uint32_t kr = k(cr), kg = k(cg), kb = k(cb);
            uint32_t inv = 256 - v;
            WalkLine(startX, startY, endX, endY, startError, [&](int x, int y) {
                if (uint32_t* p = at(x, y))
                    *p = Pack(255, kr + ((Red(*p) * inv + 127) >> 8), kg + ((Green(*p) * inv + 127) >> 8),
                        kb + ((Blue(*p) * inv + 127) >> 8));
            });
        }
    }
    OnBitsChanged();
}

void MemoryImage::DrawAntiAliasedLine(
    double startX, double startY, double endX, double endY, const Color& color, int drawMode)
{
    if (startY == endY || startX == endX) {
        DrawLine(startX, startY, endX, endY, color, drawMode);
        return;
    }
    if (drawMode != DRAWMODE_NORMAL)
        return;

    uint32_t* bits = GetBits();
    // Ordered top to bottom by pixel row.
    if (Trunc(startY) > Trunc(endY)) {
        std::swap(startX, endX);
        std::swap(startY, endY);
    }
    int x1 = Trunc(startX), y1 = Trunc(startY), x2 = Trunc(endX), y2 = Trunc(endY);
    int columnStep = x2 >= x1 ? 1 : -1;
    int columnSpan = std::abs(x2 - x1), rowSpan = y2 - y1;
    bool mostlyVertical = columnSpan < rowSpan;
    int span = mostlyVertical ? rowSpan : columnSpan;
    // Both factors are below 1, so the 16-bit fraction starts below 65536.
    uint32_t fraction = static_cast<uint32_t>(std::fabs(startY - y1) * std::fabs(startX - x1) * 65536.0);
    // The minor-axis advance per pixel in 1/65536 units. Four columns over one row give 16384, so
    // from a whole-pixel start f() runs 64, 128, 192 between the ends. A span of 0 would divide by
    // zero, hence the test.
    uint32_t step = span > 0 ? static_cast<uint32_t>(
                        65536.0 * (mostlyVertical ? double(columnSpan) / rowSpan : double(rowSpan) / columnSpan))
                             : 0u;

    uint32_t cr = static_cast<uint32_t>(color.mRed), cg = static_cast<uint32_t>(color.mGreen),
             cb = static_cast<uint32_t>(color.mBlue);
    auto plot = [&](int x, int y, uint32_t coverage) {
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return;
        // Using alpha + 1 lets a shift stand in for a division: coverage 200 at alpha 127 gives
        // 200 * 128 >> 8 = 100.
        int m = color.mAlpha == 255 ? static_cast<int>(coverage)
                                    : static_cast<int>((coverage * static_cast<uint32_t>(color.mAlpha + 1)) >> 8);
        if (m == 0)
            return;
        uint32_t& p = bits[static_cast<size_t>(y) * mWidth + x];
        p = BlendChannels(cr, cg, cb, p, Compose(static_cast<int>(Alpha(p)), m));
    };
    auto f = [&] { return (fraction >> 8) & 255u; };

    int x = x1, y = y1;
    plot(x, y, 255 - f());
    // The ends are plotted outside the loop, the last at (x2, y2) itself, so rounding in step
    // cannot make the line miss it.
    for (int i = 1; i < span; ++i) {
        fraction += step;
        // A carry moves the line one pixel along the minor axis and keeps the remainder. At
        // exactly 45 degrees step is 65536, so it carries every time.
        if (fraction >= 65536) {
            fraction &= 0xFFFF;
            if (mostlyVertical)
                x += columnStep;
            else
                ++y;
        }
        if (mostlyVertical)
            ++y;
        else
            x += columnStep;
        plot(x, y, 255 - f());
        // The neighbour on the minor axis takes the rest of the coverage; the two weights add up
        // to 255.
        if (mostlyVertical)
            plot(x + columnStep, y, f());
        else
            plot(x, y + 1, f());
    }
    plot(x2, y2, 255 - f());
    OnBitsChanged();
}

void MemoryImage::FillSpansWithCoverage(const Span* spans, int count, const Color& color, int,
    const unsigned char* coverage, int coverX, int coverY, int coverPitch, int)
{
    uint32_t* bits = GetBits();
    uint32_t cr = static_cast<uint32_t>(color.mRed), cg = static_cast<uint32_t>(color.mGreen),
             cb = static_cast<uint32_t>(color.mBlue);
    for (int s = 0; s < count; ++s) {
        const Span& span = spans[s];
        if (span.mY < 0 || span.mY >= mHeight)
            continue;
        int from = std::max(span.mX, 0), to = std::min(span.mX + span.mWidth, mWidth);
        // Offset so that row[x] can be indexed by image column: with coverX 10, column 12 reads
        // the value at index 2 of its mask row. The mask must cover the clipped part of each span.
        // The signed cast keeps a row above coverY from wrapping around.
        const unsigned char* row = coverage + static_cast<std::ptrdiff_t>(span.mY - coverY) * coverPitch - coverX;
        uint32_t* dest = bits + static_cast<size_t>(span.mY) * mWidth;
        for (int x = from; x < to; ++x) {
            // Coverage 255 keeps the colour's alpha whole, since 255 * 256 >> 8 is 255; coverage 0
            // gives 0 and the pixel is skipped.
            int m = (color.mAlpha * (row[x] + 1)) >> 8;
            if (m == 0)
                continue;
            dest[x] = BlendChannels(cr, cg, cb, dest[x], Compose(static_cast<int>(Alpha(dest[x])), m));
        }
    }
    OnBitsChanged();
}

} // namespace Engine
