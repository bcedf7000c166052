/*
 * Computes what each fill, line, span and blit should leave on a surface, one pixel at a time. A
 * Format gathers the masks, shifts and add tables, Pixels holds the copy being drawn on, and the
 * per-pixel functions take the old value d and return the new one. The shape functions walk the
 * coordinates and call them or blend in place. Formulas differ between layouts in rounding and
 * weight precision, and the results are compared for exact equality, so simplifying one changes
 * what the tests demand. Rotated blits borrow their geometry and sampling from the engine headers.
 */
#pragma once
// The surface drawing written the plain way, pixel by pixel with no form chosen ahead: the
// oracle that the surface image's drawing members are compared with. It works on a copy of a
// surface's raw pixel values (rows without the pitch gap).
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/RotatedGeometry.h"
#include "engine/graphics/SourceFetch.h"
#include "engine/types/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace SurfaceRef {

using Engine::Color;
using Engine::Rect;

// A surface's format as the drawing reads it.
struct Format {
    int mBitCount = 32;
    // Index 0 is red, 1 green and 2 blue in these arrays, the same order that Comp and ArgbComp
    // use.
    uint32_t mMask[3] = {};
    int mShift[3] = {};
    int mBits[3] = {};
    // These point into the display's own tables, so a Format must not outlive the display or a
    // rebuild of its tables.
    const int* mTable[3] = {};
    bool mRgbOrder = false;

    Format(const Engine::DDInterface& display, const platform::dd::PixelFormat& f)
    {
        // The depth and masks come from the surface but the shifts, widths and tables from the
        // display, so the surface must share the display's layout.
        mBitCount = static_cast<int>(f.dwRGBBitCount);
        mMask[0] = f.dwRBitMask;
        mMask[1] = f.dwGBitMask;
        mMask[2] = f.dwBBitMask;
        mShift[0] = display.mRedShift;
        mShift[1] = display.mGreenShift;
        mShift[2] = display.mBlueShift;
        mBits[0] = display.mRedBits;
        mBits[1] = display.mGreenBits;
        mBits[2] = display.mBlueBits;
        mTable[0] = display.mRedAddTable.data();
        mTable[1] = display.mGreenAddTable.data();
        mTable[2] = display.mBlueAddTable.data();
        mRgbOrder = Engine::gIsRGBOrder;
    }
    bool Sixteen() const { return mBitCount == 16; }
    // Cuts off what the 16-bit sums leave above the pixel, such as carries; 32-bit values pass
    // unchanged.
    uint32_t Store(uint32_t v) const { return Sixteen() ? (v & 0xFFFF) : v; }
    // The index is the sum of two channel values and is not checked: two full five-bit channels
    // ask for entry 62.
    uint32_t Table(int i, uint32_t index) const { return static_cast<uint32_t>(mTable[i][index]); }
};

// The surface pixels under test: width x height raw values.
struct Pixels {
    int mWidth = 0, mHeight = 0;
    std::vector<uint32_t> mRaw;
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < mWidth && y < mHeight; }
    // Does no bounds check, so callers test Inside first or pass coordinates known to be on the
    // surface.
    uint32_t& At(int x, int y) { return mRaw[static_cast<size_t>(y) * mWidth + x]; }
};

inline uint32_t C(int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); }
inline uint32_t Comp(const Color& c, int i) { return C(i == 0 ? c.mRed : i == 1 ? c.mGreen : c.mBlue); }
inline uint32_t ArgbComp(uint32_t p, int i) { return (p >> (16 - 8 * i)) & 0xFF; }
// Undoes Spread by laying the upper half, which holds green, over the lower half with red and
// blue.
inline uint32_t Fold(uint32_t v) { return (v | (v >> 16)) & 0xFFFF; }
// Copies a 16-bit pixel into both halves and keeps green from the upper one. The gaps leave at
// least five free bits above each channel, so all three can be multiplied by up to 32 at once
// without running into each other.
inline uint32_t Spread(uint32_t v, uint32_t mask) { return (v * 0x10001u) & mask; }
// Means something only when SpreadLayout holds; any other green mask gets the 555 pattern.
inline uint32_t SpreadMask(const Format& f) { return f.mMask[1] == 0x07E0 ? 0x07E0F81Fu : 0x03E07C1Fu; }
inline bool SpreadLayout(const Format& f) { return f.Sixteen() && (f.mMask[1] == 0x07E0 || f.mMask[1] == 0x03E0); }

// The native alpha value of an ARGB pixel: the colour premultiplied, in surface layout, alpha on top.
inline uint32_t Native(const Format& f, uint32_t p)
{
    uint32_t a = p >> 24, out = p & 0xFF000000u;
    // Multiplying by a + 1 lets alpha 255 keep a component exactly and alpha 0 clear it. Red 200
    // with alpha 127 gives (200 * 128) >> 8 = 100, and in 565 that becomes 12 << 11 = 0x6000.
    for (int i = 0; i < 3; ++i)
        out |= ((((ArgbComp(p, i) * (a + 1)) >> 8) >> (8 - f.mBits[i])) << f.mShift[i]) & f.mMask[i];
    return out;
}

// ---- Fills and lines ----

inline uint32_t FillNormal(const Format& f, const Color& color, uint32_t d)
{
    uint32_t a = C(color.mAlpha), out = 0;
    for (int i = 0; i < 3; ++i) {
        // An opaque 16-bit fill uses c + 1, so 255 fills the mask, while 32 bits uses c and stops
        // at 254. Blends round differently too: in 32 bits, 255 at alpha 128 over black gives (128
        // * 255 + 127) >> 8 = 127, plus 1, and then (255 * 128) >> 8 = 127.
        uint32_t m = f.mMask[i], c = Comp(color, i);
        if (a == 255)
            out |= ((m * (c + (f.Sixteen() ? 1 : 0))) >> 8) & m;
        else if (f.Sixteen())
            out += (((m * (((a * c + 128) >> 8) + 1)) >> 8) & m) + (((m + (d & m) * (256 - a)) >> 8) & m);
        else
            out += (((m * (((a * c + 127) >> 8) + 1)) >> 8) & m) + ((((d & m) * (256 - a)) >> 8) & m);
    }
    return f.Store(out);
}

inline uint32_t AddColor(const Format& f, const Color& color, uint32_t d)
{
    uint32_t out = 0, a = C(color.mAlpha);
    for (int i = 0; i < 3; ++i) {
        // The colour is cut to the channel's width before the addition, so a component below 8
        // adds nothing to a five-bit channel. The table then turns the sum into the stored value.
        uint32_t add = ((Comp(color, i) * a) / 255) >> (8 - f.mBits[i]);
        out |= f.Table(i, ((d & f.mMask[i]) >> f.mShift[i]) + add) << f.mShift[i];
    }
    return f.Store(out);
}

inline uint32_t LineNormal(const Format& f, const Color& color, uint32_t d)
{
    uint32_t a = C(color.mAlpha), out = 0;
    for (int i = 0; i < 3; ++i) {
        // Lines add half a mask and have no + 1, unlike fills: an opaque white line gives 30 in a
        // five-bit channel where the fill gives 31.
        uint32_t m = f.mMask[i], c = Comp(color, i);
        if (a == 255)
            out += (((m >> 1) + m * c) >> 8) & m;
        else
            out += ((((m >> 1) + m * ((a * c + 128) >> 8)) >> 8) & m) + ((((m >> 1) + (d & m) * (256 - a)) >> 8) & m);
    }
    return f.Store(out);
}

// The plain line's pixels in drawing order.
inline std::vector<std::pair<int, int>> LinePoints(double x1, double y1, double x2, double y2)
{
    // Points are not clipped, and callers index with them directly, so both ends must lie on the
    // surface.
    std::vector<std::pair<int, int>> points;
    double dx = x2 - x1, dy = y2 - y1;
    // Taken before the ends are swapped; the walks use this box to stop a line that would step
    // outside its own ends.
    double minX = std::min(x1, x2), maxX = std::max(x1, x2), minY = std::min(y1, y2), maxY = std::max(y1, y2);
    auto t = [](double v) { return static_cast<int>(v); };
    // Exact diagonals and zero-length lines go this way. With equal ends the loop does not run,
    // and the single starting point remains.
    if (std::fabs(dx) <= std::fabs(dy)) {
        // Swapping the ends makes the walk go downwards, so the starting pixel is the upper end
        // whichever way the line was given.
        if (dy < 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            dx = -dx;
            dy = -dy;
        }
        int step = dx < 0 ? -1 : 1;
        dx = std::fabs(dx);
        int x = t(x1);
        points.push_back({x, t(y1)});
        // The starting error includes the fraction of x1, so a line that begins between two
        // columns takes its first sideways step at a different row than one from a whole column.
        int error = t((x1 - t(x1)) * t(2 * dx) + t(2 * dx - dy));
        for (int row = t(1.0 + y1); row <= y2; ++row) {
            if (error < 1) {
                error += t(2 * dx);
            } else {
                x += step;
                // The whole line ends here, not just this point: with minX 2.3, a step to column 2
                // stops the walk.
                if (x < minX || x > maxX || row < minY || row > maxY)
                    break;
                error += t(2 * (dx - dy));
            }
            points.push_back({x, row});
        }
    } else {
        if (dx < 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            dx = -dx;
            dy = -dy;
        }
        int step = dy < 0 ? -1 : 1;
        dy = std::fabs(dy);
        int row = t(y1);
        points.push_back({t(x1), row});
        // The same walk with the axes exchanged. From (0, 0) to (10, 3) it starts at -4, so column
        // 1 keeps row 0 and brings the error to 2, and column 2 steps to row 1.
        int error = t((y1 - t(y1)) * t(2 * dy) + t(2 * dy - dx));
        for (int column = t(x1) + 1; column <= x2; ++column) {
            if (error < 1) {
                error += t(2 * dy);
            } else {
                if (column < minX)
                    break;
                row += step;
                if (row < minY || row > maxY || column < minX || column > maxX)
                    break;
                error += t(2 * (dy - dx));
            }
            points.push_back({column, row});
        }
    }
    return points;
}

inline uint32_t ScaledColor(const Format& f, const Color& color)
{
    uint32_t out = 0;
    // Full white does not stay full: it becomes 0x00FEFEFE in 32 bits and 0xF7DE in 565.
    for (int i = 0; i < 3; ++i)
        out |= ((f.mMask[i] * Comp(color, i)) >> 8) & f.mMask[i];
    return out;
}

// The anti-aliased line's blend of a surface colour with weight w.
inline uint32_t WeightBlend(const Format& f, uint32_t c, uint32_t d, uint32_t w)
{
    if (!f.Sixteen()) {
        uint32_t out = 0;
        // Red and blue are blended together because the empty byte between them takes the overflow
        // of the product; green goes separately.
        for (uint32_t m : {0x00FF00FFu, 0x0000FF00u})
            out |= (((c & m) * w + (d & m) * (256 - w)) >> 8) & m;
        return out;
    }
    if (SpreadLayout(f)) {
        // Only the top five bits of each weight count. Weight 255 gives 31 and 0, so the old pixel
        // vanishes; weight 4 gives 0 and 31, so a channel of 31 drops to 30 although no colour is
        // added.
        uint32_t s = SpreadMask(f);
        return Fold((((Spread(c, s) * (w >> 3)) + Spread(d, s) * ((256 - w) >> 3)) >> 5) & s);
    }
    uint32_t out = 0;
    for (uint32_t m : f.mMask)
        out += (((c & m) * w + (d & m) * (256 - w)) >> 8) & m;
    return out;
}

inline void AntiAliasedLine(const Format& f, Pixels& px, double x1, double y1, double x2, double y2, const Color& color)
{
    // Only the whole rows are compared, so ends within one row keep their order even if the second
    // lies slightly higher.
    if (static_cast<int>(y2) < static_cast<int>(y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int x = static_cast<int>(x1), y = static_cast<int>(y1), xe = static_cast<int>(x2), ye = static_cast<int>(y2);
    int dx = xe - x, dy = ye - y, step = dx >= 0 ? 1 : -1;
    uint32_t a = C(color.mAlpha), c = ScaledColor(f, color);
    // Clips each pixel and brings in the colour's alpha: 255 keeps the weight as it is, and 0
    // makes it 0, which leaves the pixel.
    auto plot = [&](int px_, int py, uint32_t w) {
        if (px.Inside(px_, py))
            px.At(px_, py) = WeightBlend(f, c, px.At(px_, py), ((a + 1) * w) >> 8);
    };
    // The product of the two fractions in 1/65536 units. From (2.5, 3.5) it is 16384, so the first
    // pixel weighs 255 - 64 = 191; a whole number in either coordinate gives full weight.
    uint32_t fr
        = static_cast<uint32_t>(65536.0 * std::fabs(y1 - static_cast<int>(y1)) * std::fabs(x1 - static_cast<int>(x1)));
    plot(x, y, 255 - (fr >> 8));
    if (std::abs(dx) < dy) {
        uint32_t g = static_cast<uint32_t>(static_cast<int32_t>(65536.0 * std::fabs(x2 - x1) / (y2 - y1)));
        for (int i = 0; i < dy - 1; ++i) {
            ++y;
            // The fraction is the distance towards the next column. Passing a whole pixel moves x
            // on and keeps the rest, and the two pixels of a row share a weight of 255 between
            // them.
            fr += g;
            if (fr > 0xFFFF) {
                x += step;
                fr &= 0xFFFF;
            }
            plot(x, y, 255 - (fr >> 8));
            if (x + step >= 0 && x + step < px.mWidth)
                plot(x + step, y, fr >> 8);
        }
    } else if (dx != 0) {
        // Ends within one row can make this negative, and a negative double has no defined direct
        // conversion to an unsigned type, hence the step through int32_t.
        uint32_t g = static_cast<uint32_t>(static_cast<int32_t>(65536.0 * (y2 - y1) / std::fabs(x2 - x1)));
        for (int i = 0; i < std::abs(dx) - 1; ++i) {
            x += step;
            fr += g;
            if (fr >= 0x10000) {
                ++y;
                fr &= 0xFFFF;
            }
            plot(x, y, 255 - (fr >> 8));
            if (y < px.mHeight - 1)
                plot(x, y + 1, fr >> 8);
        }
    }
    // The loops stop one short so that the end is plotted here with the last fraction. When both
    // ends fall in one pixel, that pixel is blended twice.
    plot(xe, ye, 255 - (fr >> 8));
}

// The coverage map is cw wide with its top-left at (cx, cy) on the surface. Spans are not clipped
// to the map or the surface, so they must lie within both; overlapping spans blend in the order
// given.
inline void CoverageSpans(const Format& f, Pixels& px, const std::vector<Engine::Span>& spans, const Color& color,
    const std::vector<uint8_t>& coverage, int cx, int cy, int cw)
{
    uint32_t a = C(color.mAlpha), c = ScaledColor(f, color);
    for (const Engine::Span& s : spans) {
        for (int i = 0; i < s.mWidth; ++i) {
            int x = s.mX + i;
            uint32_t v = coverage[static_cast<size_t>((s.mY - cy) * cw + (x - cx))];
            // Coverage 255 passes alpha 255 through whole, and coverage 0 gives 0, which leaves
            // the pixel as it was.
            uint32_t A = ((v + 1) * a) >> 8;
            uint32_t& d = px.At(x, s.mY);
            uint32_t out = 0;
            for (uint32_t m : f.mMask)
                out += (((c & m) * A + (d & m) * (256 - A)) >> 8) & m;
            d = out;
        }
    }
}

// ---- Blits ----

// What the blits know of a source: its ARGB pixels and flags.
struct Source {
    int mWidth = 0, mHeight = 0;
    // Straight colours, not premultiplied; Native does the premultiplying when a pixel is drawn.
    std::vector<uint32_t> mArgb;
    bool mHasTrans = false, mHasAlpha = false, mVolatile = false;
    uint32_t At(int x, int y) const { return mArgb[static_cast<size_t>(y) * mWidth + x]; }
};

// The normal blit's pixel for native value D over d.
inline uint32_t NormalPixel(
    const Format& f, const Source& src, const Color& color, uint32_t argb, uint32_t d, bool mirrored)
{
    uint32_t D = Native(f, argb), A = D >> 24;
    bool white = color == Color::White;
    // Volatile sources drawn straight and untinted blend from their ARGB values, not the native
    // ones, so rounding and skipping differ from the branches below.
    if (!mirrored && src.mVolatile && white) {
        uint32_t s = argb, pa = s >> 24;
        if (f.Sixteen() && f.mRgbOrder && SpreadLayout(f)) {
            uint32_t mask = SpreadMask(f);
            uint32_t source = f.mMask[1] == 0x07E0 ? ((s & 0xFC00) << 11) | ((s >> 3) & 0x1F) | ((s >> 8) & 0xF800)
                                                   : ((s >> 3) & 0x1F) | ((s >> 9) & 0x7C00) | ((s & 0xF800) << 10);
            // source - old may wrap below zero, which the final mask makes harmless. With alpha
            // cut to 31, an opaque 31 over 0 gives (31 * 31) >> 5 = 30, not 31.
            uint32_t old = Spread(d, mask);
            return Fold((old + (((source - old) * (pa >> 3)) >> 5)) & mask);
        }
        uint32_t out = 0;
        if (!f.Sixteen() && f.mRgbOrder) {
            for (uint32_t m : {0x00FF00FFu, 0x0000FF00u})
                out |= ((d & m) + ((((s & m) - (d & m)) * pa) >> 8)) & m;
            return out;
        }
        for (int i = 0; i < 3; ++i) {
            // In 16 bits the full product c * pa * m still fits 32 bits; with the higher 32-bit
            // masks it would overflow, so there the shift comes before the mask.
            uint32_t m = f.mMask[i], c = ArgbComp(s, i);
            if (f.Sixteen())
                out += (((d & m) * (256 - pa) + (m >> 1) + ((c * pa * m) >> 8)) >> 8) & m;
            else
                out += (((d & m) * (256 - pa) + (m >> 1) + ((c * pa) >> 8) * m) >> 8) & m;
        }
        return out;
    }
    uint32_t keepMask = f.Sixteen() ? 0xFFFFu : 0x00FFFFFFu;
    // Sources without partial alpha are copied, and a clear pixel is skipped only if the source is
    // marked as having transparency. Mirrored blits never come here.
    if (!mirrored && !src.mHasAlpha && white) {
        if (src.mHasTrans && A == 0)
            return d;
        return D & keepMask;
    }
    if (A == 0)
        return d;
    if (white) {
        if (A == 255)
            return D & keepMask;
        // The native colour is already premultiplied, so it is added whole and only the old pixel
        // is weighed: at A = 128 an old 31 keeps (31 * 16) >> 5 = 15.
        if (SpreadLayout(f)) {
            uint32_t s = SpreadMask(f);
            return (D + Fold(((Spread(d, s) * ((256 - A) >> 3)) >> 5) & s)) & 0xFFFF;
        }
        if (f.Sixteen()) {
            uint32_t sum = D;
            for (uint32_t m : f.mMask)
                sum += (((d & m) * (256 - A)) >> 8) & m;
            return sum & 0xFFFF;
        }
        return (D + ((((d & 0x00FF00FFu) * (256 - A)) >> 8) & 0x00FF00FFu)
                   + ((((d & 0x0000FF00u) * (256 - A)) >> 8) & 0x0000FF00u))
            & 0x00FFFFFFu;
    }
    uint32_t a = C(color.mAlpha);
    uint32_t m[3] = {Comp(color, 0) * a / 255, Comp(color, 1) * a / 255, Comp(color, 2) * a / 255};
    bool grey = m[0] == m[1] && m[1] == m[2];
    // With both alphas at 255, W would be 1 and leave a trace of the old pixel, so that case drops
    // the old pixel altogether.
    bool scaleOnly = A == 255 && a == 255;
    uint32_t W = 256 - (A * a) / 255;
    // Takes the alpha byte off, since Spread would otherwise mix it into green.
    uint32_t D16 = D & 0xFFFF;
    // A grey tint has one factor for all channels, which allows the spread form at five-bit
    // precision; coloured tints go channel by channel with the full factor.
    if (grey && SpreadLayout(f)) {
        uint32_t s = SpreadMask(f);
        if (scaleOnly)
            return Fold(((Spread(D16, s) * (m[0] >> 3)) >> 5) & s);
        return Fold(((Spread(D16, s) * (m[0] >> 3) + Spread(d, s) * (W >> 3)) >> 5) & s);
    }
    if (grey && !f.Sixteen()) {
        uint32_t out = 0;
        for (uint32_t g : {0xFF00u, 0xFF00FFu})
            out |= (((D & g) * m[0] + (scaleOnly ? 0 : (d & g) * W)) >> 8) & g;
        return out;
    }
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) {
        uint32_t mk = f.mMask[i];
        out += (((scaleOnly ? 0 : (d & mk) * W) + (D & mk) * m[i]) >> 8) & mk;
    }
    return f.Store(out);
}

// The additive (mode 1) and multiply (mode 2) blits' pixel; black sources leave d.
inline uint32_t ColorPixel(const Format& f, const Color& color, int mode, uint32_t argb, uint32_t d)
{
    uint32_t D = Native(f, argb);
    // Tested after conversion, so transparent pixels and colours too dark for the layout count as
    // black. In multiply mode black therefore leaves the surface instead of darkening it.
    if ((D & 0xFFFFFF) == 0)
        return d;
    uint32_t out = 0, a = C(color.mAlpha);
    for (int i = 0; i < 3; ++i) {
        uint32_t m = f.mMask[i];
        int sh = f.mShift[i];
        // Multiply ignores the tint, and the shift makes full times full slightly less than full:
        // (31 * 31) >> 5 = 30.
        if (mode == 2)
            out |= ((((d & m) >> sh) * ((D & m) >> sh)) >> f.mBits[i]) << sh;
        else if (color == Color::White)
            out |= f.Table(i, ((d & m) + (D & m)) >> sh) << sh;
        else
            out |= f.Table(i, ((d & m) >> sh) + (((Comp(color, i) * a) / 255) * ((D & m) >> sh)) / 256) << sh;
    }
    return out;
}

// A one-to-one blit at (x, y) of srcRect, drawn straight or mirrored; pixels off the surface
// are left out.
inline void Blit(const Format& f, Pixels& px, const Source& src, int x, int y, const Rect& srcRect, const Color& color,
    int mode, bool mirrored)
{
    for (int row = 0; row < srcRect.mHeight; ++row) {
        for (int i = 0; i < srcRect.mWidth; ++i) {
            // Mirroring reverses the destination column: with a width of 4, source column 0 lands
            // at x + 3. The source rectangle is not clipped and must lie inside the source.
            int dx = x + (mirrored ? srcRect.mWidth - 1 - i : i), dy = y + row;
            if (!px.Inside(dx, dy))
                continue;
            uint32_t argb = src.At(srcRect.mX + i, srcRect.mY + row);
            uint32_t& d = px.At(dx, dy);
            d = mode == 0 ? NormalPixel(f, src, color, argb, d, mirrored) : ColorPixel(f, color, mode, argb, d);
        }
    }
}

// The nearest stretch of a double source rect onto dest (already clipped).
inline void Stretch(const Format& f, Pixels& px, const Source& src, const Rect& dest, const Engine::DoubleRect& part,
    const Color& color, int mode, bool mirrored)
{
    // Steps are 16.16 fixed point, rounded down. Two source pixels over five give 26214, so the
    // columns read 0, 0, 0, 1, 1. dest must not be empty, as its size is the divisor.
    int32_t stepX = static_cast<int32_t>(part.mWidth * 65536 / dest.mWidth);
    int32_t stepY = static_cast<int32_t>(part.mHeight * 65536 / dest.mHeight);
    int64_t sx0 = static_cast<int64_t>(part.mX * 65536), sy0 = static_cast<int64_t>(part.mY * 65536);
    uint32_t a = C(color.mAlpha);
    bool white = color == Color::White;
    for (int j = 0; j < dest.mHeight; ++j) {
        // A part that reaches past the source repeats the edge row or column instead of reading
        // outside the pixels.
        int sy = static_cast<int>(std::clamp<int64_t>((sy0 + int64_t(j) * stepY) >> 16, 0, src.mHeight - 1));
        for (int i = 0; i < dest.mWidth; ++i) {
            int sx = static_cast<int>(std::clamp<int64_t>((sx0 + int64_t(i) * stepX) >> 16, 0, src.mWidth - 1));
            uint32_t D = Native(f, src.At(sx, sy)), A = D >> 24;
            uint32_t& d = px.At(dest.mX + (mirrored ? dest.mWidth - 1 - i : i), dest.mY + j);
            uint32_t out = 0;
            if (mode == 0 && white) {
                if (A == 0)
                    continue;
                // Unlike the one-to-one blit, the stretch weighs the old pixel with all eight bits
                // even in 565 and 555.
                out = D;
                for (uint32_t m : f.mMask)
                    out += (((d & m) * (256 - A)) >> 8) & m;
                out &= 0x00FFFFFF;
            } else if (mode == 0) {
                // Faint pixels can vanish: A = 1 with a tint alpha of 128 gives 128 / 255 = 0, and
                // the surface is left alone.
                uint32_t W = (A * a) / 255;
                if (W == 0)
                    continue;
                for (int k = 0; k < 3; ++k) {
                    uint32_t m = f.mMask[k];
                    out += (((d & m) * (256 - W) + (D & m) * ((Comp(color, k) * a) / 255)) >> 8) & m;
                }
            } else {
                // The alpha byte is part of this test, so opaque black goes on to the table with
                // nothing added. Every mode other than 0 adds here.
                if (D == 0)
                    continue;
                for (int k = 0; k < 3; ++k) {
                    uint32_t m = f.mMask[k];
                    int sh = f.mShift[k];
                    uint32_t index = white ? ((d & m) + (D & m)) >> sh
                                           : ((d & m) >> sh) + (((Comp(color, k) * a) / 255) * ((D & m) >> sh)) / 256;
                    out |= f.Table(k, index) << sh;
                }
            }
            d = f.Store(out);
        }
    }
}

// The rotated blit's pixel from one bilinear sample.
inline uint32_t RotatedPixel(const Format& f, Engine::Rotated::Sample s, const Color& color, int mode, uint32_t d)
{
    uint32_t a = C(color.mAlpha);
    if (mode != 0) {
        uint32_t fc[3] = {Comp(color, 0) * a / 255, Comp(color, 1) * a / 255, Comp(color, 2) * a / 255};
        // The red sum reaches the top of the 32 bits, so it is shifted down before the
        // multiplication; green and blue have room to multiply first.
        uint32_t add[3] = {((s.mSumR >> (32 - f.mBits[0])) * fc[0]) >> 8, (s.mSumG * fc[1]) >> (24 - f.mBits[1] + 8),
            (s.mSumB * fc[2]) >> (16 - f.mBits[2] + 8)};
        uint32_t out = 0;
        for (int i = 0; i < 3; ++i)
            out |= f.Table(i, ((d & f.mMask[i]) >> f.mShift[i]) + add[i]) << f.mShift[i];
        return f.Store(out);
    }
    bool white = color == Color::White;
    if (!white) {
        // A tint replaces the sampled sums, because alpha has to scale each of the four weights.
        // Weights of 64 at alpha 128 become 32 each, so mT is 128 and the old pixel keeps 256 -
        // 128 = 128.
        s.mT = s.mSumR = s.mSumG = s.mSumB = 0;
        for (int i = 0; i < 4; ++i) {
            uint32_t k = (a * s.mK[i]) >> 8;
            s.mT += k;
            s.mSumR += (s.mP[i] & 0xFF0000) * k;
            s.mSumG += (s.mP[i] & 0xFF00) * k;
            s.mSumB += (s.mP[i] & 0xFF) * k;
        }
        // Shifting first makes room for the factor, and the + 1 lets a component of 255 restore
        // the scale.
        s.mSumR = (s.mSumR >> 8) * (Comp(color, 0) + 1);
        s.mSumG = (s.mSumG >> 8) * (Comp(color, 1) + 1);
        s.mSumB = (s.mSumB >> 8) * (Comp(color, 2) + 1);
    }
    uint32_t R = 256 - s.mT;
    // Packs the three sums into eight bits each in ARGB order, from which the two 16-bit forms
    // below pick their bits.
    uint32_t c = (((s.mSumR + s.mSumB) >> 8) & 0xFF00FF) | ((s.mSumG >> 8) & 0xFF00);
    if (white && f.Sixteen() && f.mRgbOrder && f.mMask[1] == 0x07E0)
        return Fold(((((R >> 3) * Spread(d, 0x07E0F81F)) >> 5) & 0x07E0F81F) + ((c & 0xFC00) << 11) + ((c >> 3) & 0x1F)
            + ((c >> 8) & 0xF800));
    if (white && f.Sixteen() && f.mRgbOrder && f.mMask[1] == 0x03E0)
        return Fold(((((R >> 3) * Spread(d, 0x03E07C1F)) >> 5) & 0x03E07C1F) + ((c >> 3) & 0x1F) + ((c >> 9) & 0x7C00)
            + ((c & 0xF800) << 10));
    if (white && !f.Sixteen() && f.mRgbOrder)
        return (((s.mSumR + s.mSumB + (d & 0xFF00FF) * R) >> 8) & 0xFF00FF)
            | (((s.mSumG + (d & 0xFF00) * R) >> 8) & 0xFF00);
    const uint32_t* m = f.mMask;
    uint32_t red = ((s.mSumR >> (32 - f.mBits[0])) << f.mShift[0]) + ((((d & m[0]) * R) >> 8) & m[0]);
    uint32_t green = ((s.mSumG >> (24 - f.mBits[1])) << f.mShift[1]) + ((((d & m[1]) * R) >> 8) & m[1]);
    uint32_t blue = ((s.mSumB >> (16 - f.mBits[2])) << f.mShift[2]) + ((((d & m[2]) * R) >> 8) & m[2]);
    return f.Store(red | green | blue);
}

inline void Rotated(const Format& f, Pixels& px, const Source& src, const Rect& srcRect, float x, float y,
    const Rect& clip, const Color& color, int mode, double angle, float cx, float cy)
{
    Engine::Rotated::Setup setup;
    // A false result means that nothing is drawn.
    if (!setup.Compute(srcRect, src.mWidth, src.mHeight, x, y, angle, cx, cy, clip, px.mWidth, px.mHeight))
        return;
    size_t base = static_cast<size_t>(setup.mSrcPart.mY) * src.mWidth + setup.mSrcPart.mX;
    Engine::PixelBlend::DirectFetch fetch{src.mArgb.data()};
    setup.ForEachRow([&](int row, int col, int32_t u, int32_t v, int32_t du, int32_t dv, int count) {
        for (int i = 0; i < count; ++i) {
            // Not clipped here: the clip rectangle and surface size went into Compute, and the
            // runs must already lie within them.
            uint32_t& d = px.At(col + i, row);
            d = RotatedPixel(
                f, Engine::Rotated::BilinearSample(fetch, base, src.mWidth, u + i * du, v + i * dv), color, mode, d);
        }
    });
}

} // namespace SurfaceRef
