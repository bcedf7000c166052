#pragma once

#include "engine/raster/FixedPoint.h"
#include "engine/raster/SoftwareTriangleRecords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>

// The walk shared by every triangle filler: sort by height, set up the edges and
// the gradients in 16.16 with 64-bit intermediates, then fill the upper and the
// lower half row by row. A kernel type supplies the per-pixel work:
//
//   using Pixel = uint32_t or uint16_t;          destination pixel
//   static constexpr bool kTextured, kVertexColoured, kBilinear;
//   struct Context; static Context MakeContext(texture, colour);
//   static void Shade(Pixel* p, const Interpolants<K>& values, const Context& c);
//
// The fillers write whatever the rules select without a bounds test; the entry
// clips each triangle to the clip rectangle first. Edges whose width is 32768 or
// more times their height do not fit 32-bit 16.16 steps, so the edge positions
// are carried in 64 bits and every span is kept within the triangle's horizontal
// extent; for all other triangles this gives exactly the 32-bit walk.
namespace Engine::Raster {

__extension__ typedef __int128 Int128;

// Which vertex fields a filler interpolates, in the order they are carried.
template <bool Textured, bool VertexColoured>
struct InterpolantLayout {
    static constexpr int kCount = (Textured ? 2 : 0) + (VertexColoured ? 4 : 0);
    static constexpr int kU = 0;
    static constexpr int kV = 1;
    static constexpr int kA = Textured ? 2 : 0;
    static constexpr int kR = kA + 1;
    static constexpr int kG = kA + 2;
    static constexpr int kB = kA + 3;

    static std::array<int32_t, kCount> Read(const SoftwareTriangleVertex& vertex)
    {
        std::array<int32_t, kCount> values{};
        if constexpr (Textured) {
            values[kU] = vertex.u;
            values[kV] = vertex.v;
        }
        if constexpr (VertexColoured) {
            values[kA] = vertex.a;
            values[kR] = vertex.r;
            values[kG] = vertex.g;
            values[kB] = vertex.b;
        }
        return values;
    }
};

template <class Kernel>
using LayoutOf = InterpolantLayout<Kernel::kTextured, Kernel::kVertexColoured>;

template <class Kernel>
using Interpolants = std::array<int32_t, LayoutOf<Kernel>::kCount>;

namespace Detail {

// n / d in 16.16 from the reciprocal of d, without the 32-bit limit.
inline int64_t WideStep(int64_t n, int64_t reciprocal)
{
    return static_cast<int64_t>((static_cast<Int128>(n) * reciprocal) >> 32);
}

inline int64_t WideScaled(int64_t a, int64_t b) { return static_cast<int64_t>((static_cast<Int128>(a) * b) >> 16); }

inline int64_t CeilToWhole(int64_t value) { return (value + 0xFFFF) & ~int64_t(0xFFFF); }

// The spans a kernel gathers before it shades them, where it does.
struct NoBatch { };
template <class Kernel>
struct BatchOf {
    using Type = NoBatch;
};
template <class Kernel>
requires Kernel::kSpans struct BatchOf<Kernel> {
    using Type = typename Kernel::Batch;
};

template <class Kernel>
struct Walk {
    using Pixel = typename Kernel::Pixel;
    using Values = Interpolants<Kernel>;
    static constexpr int kCount = LayoutOf<Kernel>::kCount;

    Pixel* row;
    int64_t rowPitch; // pixels
    int64_t longX; // 16.16 in 64 bits
    int64_t longXStep;
    int64_t shortX;
    int64_t shortXStep;
    int64_t spanMin; // first column allowed, 16.16
    int64_t spanEnd; // one past the last column allowed, 16.16
    Values longValues; // interpolants on the long edge
    Values rowSteps; // per row along the long edge
    Values pixelSteps; // per pixel across a span
    typename Kernel::Context context;
    [[no_unique_address]] typename BatchOf<Kernel>::Type batch;

    // The context is made in its place: a copy of it, read at once, would wait for the stores
    // that made it.
    Walk(const SoftwareTriangleTexture* texture, const SoftwareTriangleColor* color)
        : context(Kernel::MakeContext(texture, color))
    {
    }

    // The rows of one half of the triangle. Where no span of the half can reach past the
    // triangle's horizontal extent (the edges are straight, so the first and the last row tell),
    // the rows are walked without holding the spans to it, and where besides no sample can fall
    // outside the texture, the texels are read without testing each.
    template <bool LongIsLeft>
    void Rows(int32_t count)
    {
        // A few rows cost less than the checks.
        if (count < kFewRows) {
            WalkRows<LongIsLeft, true, false>(count);
            return;
        }
        // The edges at the half's last row, unless they leave 64 bits (then the spans are held).
        int64_t longLast = 0, shortLast = 0;
        const bool ends = !__builtin_mul_overflow(int64_t(count - 1), longXStep, &longLast)
            && !__builtin_add_overflow(longLast, longX, &longLast)
            && !__builtin_mul_overflow(int64_t(count - 1), shortXStep, &shortLast)
            && !__builtin_add_overflow(shortLast, shortX, &shortLast);
        const int64_t leftFirst = LongIsLeft ? longX : shortX, leftLast = LongIsLeft ? longLast : shortLast;
        const int64_t rightFirst = LongIsLeft ? shortX : longX, rightLast = LongIsLeft ? shortLast : longLast;
        // CeilToWhole(x) >= spanMin exactly when x > spanMin - 0x10000.
        if (!ends
            || !(std::min(leftFirst, leftLast) > spanMin - 0x10000 && std::max(rightFirst, rightLast) <= spanEnd)) {
            WalkRows<LongIsLeft, true, false>(count);
            return;
        }
        if constexpr (Kernel::kTextured && !HasSpans()) {
            // The offset from the long edge to each span's first pixel: the fraction up to the
            // next whole column where the long edge is on the left, else from the short edge's
            // column, which the two edges' distance at the half's ends bounds. (Edges that
            // stay within the extent are well within 48 bits.)
            int64_t offsetLow = 0, offsetHigh = 0xFFFF;
            if (!LongIsLeft) {
                offsetLow = std::min(shortX - longX, shortLast - longLast);
                offsetHigh = std::max(shortX - longX, shortLast - longLast) + 0xFFFF;
            }
            if (SamplesInside(count, offsetLow, offsetHigh)) {
                WalkRows<LongIsLeft, false, true>(count);
                return;
            }
        }
        WalkRows<LongIsLeft, false, false>(count);
    }

    static constexpr int32_t kFewRows = 4;

    static constexpr bool HasSpans()
    {
        if constexpr (requires { Kernel::kSpans; })
            return Kernel::kSpans;
        return false;
    }

    // Whether every texel that the next `count` rows sample lies inside the texture, given the
    // range of the offset from the long edge to a span's first pixel: each interpolant is bounded
    // by its value on the long edge at the first and the last row, plus the step to the span's
    // first pixel at either end of the offsets, plus the steps across the widest span. Within
    // those bounds the 32-bit sums never wrap, so they are the values the walk computes. (With
    // the offsets in 32 bits, at most 2^16 rows and spans, every term fits 48 bits.)
    bool SamplesInside(int32_t count, int64_t offsetLow, int64_t offsetHigh) const
    {
        if (offsetLow < INT32_MIN || offsetHigh > INT32_MAX)
            return false;
        const auto& texels = context.texels;
        // Whole texel coordinates fall on texel centres; the filter reads the next texel too.
        const uint32_t reach = Kernel::kBilinear ? 1 : 0;
        const int64_t shift = Kernel::kBilinear ? 0x8000 : 0;
        const int64_t widest = ((spanEnd - spanMin) >> 16) - 1;
        auto inside = [&](int k, uint32_t size) {
            const int64_t first = longValues[k], last = first + int64_t(count - 1) * rowSteps[k];
            const int64_t low = (int64_t(pixelSteps[k]) * offsetLow) >> 16;
            const int64_t high = (int64_t(pixelSteps[k]) * offsetHigh) >> 16;
            const int64_t across = int64_t(pixelSteps[k]) * widest;
            const int64_t least = std::min(first, last) + std::min(low, high) + std::min(int64_t(0), across) - shift;
            const int64_t most = std::max(first, last) + std::max(low, high) + std::max(int64_t(0), across) - shift;
            // (A coordinate of 2^31 and more would be a negative column to the filter.)
            return size > reach && least >= 0 && most < (int64_t(size - reach) << 16) && most < (int64_t(1) << 31);
        };
        return inside(LayoutOf<Kernel>::kU, texels.width) && inside(LayoutOf<Kernel>::kV, texels.height);
    }

    // The state that changes from row to row is carried in locals: a pixel written through the
    // destination pointer may be one of the fields as far as the compiler knows (a uint32_t may
    // alias an int32_t), so working on the members would store the interpolants and load them
    // back on every row, which is most of the cost where spans are one or two pixels long. The
    // steps stay in the fields, read where they are added.
    template <bool LongIsLeft, bool Held, bool Inside>
    void WalkRows(int32_t count)
    {
        if constexpr (HasSpans())
            WalkSpanRows<LongIsLeft, Held>(count);
        else if constexpr (Kernel::kTextured && kCount == 2)
            WalkTexelRows<LongIsLeft, Held, Inside>(count);
        else
            WalkValueRows<LongIsLeft, Held, Inside>(count);
    }

    // WalkRows for the kernels that carry more than the texture coordinates.
    template <bool LongIsLeft, bool Held, bool Inside>
    void WalkValueRows(int32_t count)
    {
        Pixel* r = row;
        int64_t lx = longX, sx = shortX;
        Values values = longValues;
        for (int32_t i = count; i > 0; --i, r += rowPitch) {
            const int64_t left = LongIsLeft ? lx : sx;
            const int64_t right = LongIsLeft ? sx : lx;
            int64_t xs = CeilToWhole(left);
            int64_t xe = CeilToWhole(right);
            if constexpr (Held) {
                if (xs < spanMin)
                    xs = spanMin;
                if (xe > spanEnd)
                    xe = spanEnd;
            }
            const int64_t n = (xe - xs) >> 16;
            if (n > 0)
                Span<Inside>(r + (xs >> 16), n, static_cast<int32_t>(static_cast<uint32_t>(xs - lx)), values);
            lx += longXStep;
            sx += shortXStep;
            for (int k = 0; k < kCount; ++k)
                values[k] = Fixed::Add(values[k], rowSteps[k]);
        }
        row = r;
        longX = lx;
        shortX = sx;
        longValues = values;
    }

    // WalkRows for the kernels that carry the texture coordinates alone, each in a variable of
    // its own: carried as a pair, they would be taken apart again for every span.
    template <bool LongIsLeft, bool Held, bool Inside>
    void WalkTexelRows(int32_t count)
    {
        Pixel* r = row;
        Pixel* const last = r + int64_t(count) * rowPitch;
        // The edges a column less one on: the first whole column at or right of each is the
        // whole part of that.
        int64_t lx = longX + 0xFFFF, sx = shortX + 0xFFFF;
        uint32_t u = static_cast<uint32_t>(longValues[0]), v = static_cast<uint32_t>(longValues[1]);
        const typename Kernel::Context c = context;
        for (; r != last; r += rowPitch) {
            int64_t xs = (LongIsLeft ? lx : sx) & ~int64_t(0xFFFF);
            int64_t xe = (LongIsLeft ? sx : lx) & ~int64_t(0xFFFF);
            if constexpr (Held) {
                if (xs < spanMin)
                    xs = spanMin;
                if (xe > spanEnd)
                    xe = spanEnd;
            }
            if (xe > xs) {
                const int32_t preX = static_cast<int32_t>(static_cast<uint32_t>(xs - lx + 0xFFFF));
                Values at = {Fixed::Add(static_cast<int32_t>(u), Fixed::Scaled(pixelSteps[0], preX)),
                    Fixed::Add(static_cast<int32_t>(v), Fixed::Scaled(pixelSteps[1], preX))};
                if constexpr (Kernel::kBilinear) {
                    at[0] = Fixed::Sub(at[0], 0x8000);
                    at[1] = Fixed::Sub(at[1], 0x8000);
                }
                Pixel* p = r + (xs >> 16);
                Pixel* const end = r + (xe >> 16);
                do {
                    Kernel::template Shade<Inside>(p, at, c);
                    at[0] = Fixed::Add(at[0], pixelSteps[0]);
                    at[1] = Fixed::Add(at[1], pixelSteps[1]);
                } while (++p != end);
            }
            lx += longXStep;
            sx += shortXStep;
            u += static_cast<uint32_t>(rowSteps[0]);
            v += static_cast<uint32_t>(rowSteps[1]);
        }
        row = r;
        longX = lx - 0xFFFF;
        shortX = sx - 0xFFFF;
        longValues = {static_cast<int32_t>(u), static_cast<int32_t>(v)};
    }

    // WalkRows for the kernels that gather spans: the rows whose span goes into the gathered
    // lanes without a call are walked in a loop of their own, so that what the others need
    // (flushing the lanes, a long span) keeps none of its values in memory.
    template <bool LongIsLeft, bool Held>
    void WalkSpanRows(int32_t count)
    {
        Pixel* r = row;
        Pixel* const last = r + int64_t(count) * rowPitch;
        int64_t lx = longX + 0xFFFF, sx = shortX + 0xFFFF;
        // The interpolants on the long edge, moved half a texel up and left as the samples are.
        uint32_t u = static_cast<uint32_t>(longValues[0]) - 0x8000, v = static_cast<uint32_t>(longValues[1]) - 0x8000;
        const int32_t du = pixelSteps[0], dv = pixelSteps[1];
        typename Kernel::Gatherer gatherer(batch, context, du, dv);
        while (r != last) {
            int64_t xs = 0, xe = 0;
            int32_t su = 0, sv = 0;
            for (; r != last; r += rowPitch) {
                xs = (LongIsLeft ? lx : sx) & ~int64_t(0xFFFF);
                xe = (LongIsLeft ? sx : lx) & ~int64_t(0xFFFF);
                if constexpr (Held) {
                    if (xs < spanMin)
                        xs = spanMin;
                    if (xe > spanEnd)
                        xe = spanEnd;
                }
                if (xe > xs) {
                    const int32_t preX = static_cast<int32_t>(static_cast<uint32_t>(xs - lx + 0xFFFF));
                    su = Fixed::Add(static_cast<int32_t>(u), Fixed::Scaled(du, preX));
                    sv = Fixed::Add(static_cast<int32_t>(v), Fixed::Scaled(dv, preX));
                    if (!gatherer.TakesShort((xe - xs) >> 16))
                        break;
                    gatherer.AddShort(r + (xs >> 16), (xe - xs) >> 16, su, sv);
                }
                lx += longXStep;
                sx += shortXStep;
                u += static_cast<uint32_t>(rowSteps[0]);
                v += static_cast<uint32_t>(rowSteps[1]);
            }
            if (r == last)
                break;
            gatherer.Add(r + (xs >> 16), (xe - xs) >> 16, su, sv);
            lx += longXStep;
            sx += shortXStep;
            u += static_cast<uint32_t>(rowSteps[0]);
            v += static_cast<uint32_t>(rowSteps[1]);
            r += rowPitch;
        }
        row = r;
        longX = lx - 0xFFFF;
        shortX = sx - 0xFFFF;
        longValues = {static_cast<int32_t>(u + 0x8000), static_cast<int32_t>(v + 0x8000)};
    }

    template <bool Inside>
    [[gnu::always_inline]] void Span(Pixel* p, int64_t n, int32_t preX, const Values& onLong)
    {
        Values values;
        for (int k = 0; k < kCount; ++k)
            values[k] = Fixed::Add(onLong[k], Fixed::Scaled(pixelSteps[k], preX));
        if constexpr (Kernel::kBilinear) {
            // Samples are taken half a texel up and left, so that whole texel
            // coordinates fall on texel centres.
            values[LayoutOf<Kernel>::kU] = Fixed::Sub(values[LayoutOf<Kernel>::kU], 0x8000);
            values[LayoutOf<Kernel>::kV] = Fixed::Sub(values[LayoutOf<Kernel>::kV], 0x8000);
        }
        for (Pixel* end = p + n; p != end; ++p) {
            Kernel::template Shade<Inside>(p, values, context);
            for (int k = 0; k < kCount; ++k)
                values[k] = Fixed::Add(values[k], pixelSteps[k]);
        }
    }
};

} // namespace Detail

template <class Kernel>
void FillTriangle(const SoftwareTriangleVertex* vertices, void* destBits, uint32_t destPitch,
    const SoftwareTriangleTexture* texture, const SoftwareTriangleColor* color)
{
    using Pixel = typename Kernel::Pixel;
    using Layout = LayoutOf<Kernel>;
    constexpr int kCount = Layout::kCount;

    // Stable sort by y: records of equal height keep their input order.
    const SoftwareTriangleVertex* first = &vertices[0];
    const SoftwareTriangleVertex* second = &vertices[1];
    if (first->y > second->y)
        std::swap(first, second);
    const SoftwareTriangleVertex* bottom = &vertices[2];
    if (second->y > bottom->y)
        std::swap(second, bottom);
    if (first->y > second->y)
        std::swap(first, second);
    const SoftwareTriangleVertex& top = *first;
    const SoftwareTriangleVertex& middle = *second;
    const SoftwareTriangleVertex& low = *bottom;

    const int32_t topRow = Fixed::Ceil(top.y);
    const int32_t bottomRow = Fixed::Ceil(low.y);
    if (topRow == bottomRow)
        return;
    const int32_t middleRow = Fixed::Ceil(middle.y);

    Detail::Walk<Kernel> walk(texture, color);

    // Long edge, top to bottom.
    const int32_t longHeight = Fixed::Sub(low.y, top.y);
    const int64_t longReciprocal = Fixed::Reciprocal(longHeight);
    walk.longXStep = Detail::WideStep(int64_t(low.x) - top.x, longReciprocal);
    const auto topValues = Layout::Read(top);
    const auto middleValues = Layout::Read(middle);
    const auto bottomValues = Layout::Read(low);
    for (int k = 0; k < kCount; ++k)
        walk.rowSteps[k] = Fixed::StepOver(Fixed::Sub(bottomValues[k], topValues[k]), longReciprocal);

    // Which side the long edge is on, decided at the middle vertex's height.
    const int32_t middleDy = Fixed::Sub(middle.y, top.y);
    const int64_t xAtMiddle = top.x + Detail::WideScaled(walk.longXStep, middleDy);
    if (xAtMiddle == middle.x)
        return;
    const bool longIsLeft = xAtMiddle < middle.x;

    const int32_t preY = Fixed::Sub(static_cast<int32_t>(static_cast<uint32_t>(topRow) << 16), top.y);
    walk.longX = top.x + Detail::WideScaled(walk.longXStep, preY);
    for (int k = 0; k < kCount; ++k)
        walk.longValues[k] = Fixed::Add(topValues[k], Fixed::Scaled(walk.rowSteps[k], preY));

    // Gradients across, on the horizontal line through the middle vertex.
    const int64_t widthReciprocal = Fixed::Reciprocal(int64_t(middle.x) - xAtMiddle);
    for (int k = 0; k < kCount; ++k) {
        const int64_t onLongEdge = int64_t(topValues[k]) + Fixed::Scaled64(walk.rowSteps[k], middleDy);
        const uint64_t difference = static_cast<uint64_t>(int64_t(middleValues[k]) - onLongEdge);
        walk.pixelSteps[k]
            = static_cast<int32_t>(static_cast<uint32_t>((difference * static_cast<uint64_t>(widthReciprocal)) >> 32));
    }

    // Spans never leave the triangle's horizontal extent.
    int32_t minX = top.x, maxX = top.x;
    for (const SoftwareTriangleVertex* v : {&middle, &low}) {
        minX = v->x < minX ? v->x : minX;
        maxX = v->x > maxX ? v->x : maxX;
    }
    walk.spanMin = Detail::CeilToWhole(minX);
    walk.spanEnd = ((int64_t(maxX) >> 16) + 1) << 16;

    const int64_t pitchPixels = destPitch / sizeof(Pixel);
    walk.rowPitch = pitchPixels;
    walk.row = static_cast<Pixel*>(destBits) + int64_t(topRow) * pitchPixels;
    if constexpr (Detail::Walk<Kernel>::HasSpans())
        walk.batch.rowsApart = (walk.spanEnd >> 16) <= pitchPixels;

    if (middleRow != topRow) {
        const int64_t shortReciprocal = Fixed::Reciprocal(middleDy);
        walk.shortXStep = Detail::WideStep(int64_t(middle.x) - top.x, shortReciprocal);
        walk.shortX = top.x + Detail::WideScaled(walk.shortXStep, preY);
        if (longIsLeft)
            walk.template Rows<true>(middleRow - topRow);
        else
            walk.template Rows<false>(middleRow - topRow);
    }
    if (bottomRow != middleRow) {
        const int32_t lowerDy = Fixed::Sub(low.y, middle.y);
        const int64_t shortReciprocal = Fixed::Reciprocal(lowerDy);
        walk.shortXStep = Detail::WideStep(int64_t(low.x) - middle.x, shortReciprocal);
        const int32_t middlePreY = Fixed::Sub(static_cast<int32_t>(static_cast<uint32_t>(middleRow) << 16), middle.y);
        walk.shortX = middle.x + Detail::WideScaled(walk.shortXStep, middlePreY);
        if (longIsLeft)
            walk.template Rows<true>(bottomRow - middleRow);
        else
            walk.template Rows<false>(bottomRow - middleRow);
    }
    if constexpr (!std::is_same_v<typename Detail::BatchOf<Kernel>::Type, Detail::NoBatch>)
        Kernel::Flush(walk.batch, walk.context);
}

} // namespace Engine::Raster
