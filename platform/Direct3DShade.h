#pragma once
// The software device's texture stage: sampling and the combination of texel and diffuse colour,
// a pixel at a time (ShadePixel) and a row of a triangle at a time through loops made for the
// state in effect, chosen once a draw. Both give the same colours. Not for callers outside the
// layer.
#include "platform/Direct3DBlend.h"
#include "platform/Direct3DRaster.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::dd {

// How the texel and the diffuse colour make the source colour.
enum class Combine {
    Texel, // the texel as it is: white diffuse under modulation or the texel's own channels
    Modulate, // every channel modulated
    General, // the colour and alpha operations as set
};

// The colour and alpha operations after the device's faults.
struct TexelOps {
    uint32_t color;
    uint32_t alpha;
};
TexelOps EffectiveOps(const RasterSetup& s);
// `white`: the diffuse colour is 0xFFFFFFFF at every pixel.
Combine CombineOf(const TexelOps& ops, bool white);

constexpr uint32_t ModulateChannel(uint32_t t, uint32_t d) { return (t * d + 127) / 255; }

uint32_t CombineGeneral(const TexelOps& ops, uint32_t texel, uint32_t diffuse);

template <Combine C>
inline uint32_t CombineAs(const TexelOps& ops, uint32_t texel, uint32_t diffuse)
{
    if constexpr (C == Combine::Texel) {
        return texel;
    } else if constexpr (C == Combine::Modulate) {
        const uint32_t rb
            = ((texel >> 16) & 0xFFu) * ((diffuse >> 16) & 0xFFu) << 16 | (texel & 0xFFu) * (diffuse & 0xFFu);
        const uint32_t ga = (texel >> 24) * (diffuse >> 24) << 16 | ((texel >> 8) & 0xFFu) * ((diffuse >> 8) & 0xFFu);
        return blend::DivideLanes(rb + 0x007F007Fu) | blend::DivideLanes(ga + 0x007F007Fu) << 8;
    } else {
        return CombineGeneral(ops, texel, diffuse);
    }
}

// The diffuse colour of a point from the four channels' plane values.
inline uint32_t PackDiffuse(const float* channels)
{
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        float c = std::clamp(channels[i] + 0.5f, 0.0f, 255.0f);
        out |= static_cast<uint32_t>(c) << (24 - 8 * i);
    }
    return out;
}

// A row of a triangle: the planes of u, v and the diffuse channels (alpha, red, green, blue) at
// the row, each a + step * (x - originX), and the colour of a triangle whose corners share it.
struct SpanPlanes {
    float originX = 0;
    float u = 0, v = 0, c[4] = {};
    float du = 0, dv = 0, dc[4] = {};
    uint32_t flatColor = 0;
};

// The linear samples, both axes clamped, of pixels x to x + count - 1 of the row: the texels each
// sample alone would give, a row at a time (in wide registers where the processor has them).
void LinearClampRow(const RasterTexture& texture, const SpanPlanes& planes, int x, int count, uint32_t* out);
// One linear sample at (u, v), both axes clamped: off the texture, however far, the edge texels.
uint32_t LinearClampSample(const RasterTexture& texture, float u, float v);
// The same under point sampling.
void PointClampRow(const RasterTexture& texture, const SpanPlanes& planes, int x, int count, uint32_t* out);
uint32_t PointClampSample(const RasterTexture& texture, float u, float v);

// Writes the source colours of pixels x to x + count - 1 of the row.
using ShadeSpan
    = void (*)(const RasterSetup& s, const TexelOps& ops, const SpanPlanes& planes, int x, int count, uint32_t* out);
// Where a row whose samples keep to the texel grid samples the texture: u steps one texel a
// pixel, v stays, and every coordinate (in texels) is exact in sixteenths, so that every pixel of
// the row weighs its four texels alike. Found once a row: pixel x weighs columns x + shift and
// x + shift + 1 of rows a and b (each clamped onto the texture) by the fractions fu and fv.
struct GridRow {
    const uint32_t* rowA = nullptr;
    const uint32_t* rowB = nullptr;
    int64_t j = 0; // the row above v, which may lie off the texture
    int a = 0, b = 0; // j and j + 1 clamped onto it
    bool rowOnTexture = false; // row a is j, not an edge's in its place
    int64_t shift = 0;
    uint32_t fu = 0, fv = 0;
};
GridRow GridRowOf(const RasterTexture& texture, const SpanPlanes& planes);
// `row` with its rows j and j + 1 clamped onto the texture: rows past an edge are the edge's;
// where both texels of a pair are one, the fraction has no effect.
inline GridRow WithRows(const RasterTexture& t, GridRow row)
{
    const int height = t.height;
    auto clampRow = [height](int64_t r) { return r < 0 ? 0 : r >= height - 1 ? height - 1 : static_cast<int>(r); };
    row.a = clampRow(row.j);
    row.b = clampRow(row.j + 1);
    row.rowOnTexture = row.j >= 0 && row.j < height;
    row.rowA = t.texels + static_cast<size_t>(row.a) * t.width;
    row.rowB = t.texels + static_cast<size_t>(row.b) * t.width;
    return row;
}
// The same from the row's u and v at x = originX alone, all it needs of the planes. Made in
// place: a sprite's set-up asks for one, and read the result of a call back from memory before
// the call's stores of it had landed.
[[gnu::always_inline]] inline GridRow GridRowOf(const RasterTexture& t, float originX, float u, float v)
{
    // On the grid every sum below is exact in double as it is in the row loops' floats: pixel x's
    // coordinate less half a texel is x plus `c`, so its column is x + floor(c) and its fraction
    // the one of c.
    const double c = static_cast<double>(u) * t.width - 0.5 - static_cast<double>(originX);
    const double g = static_cast<double>(v) * t.height - 0.5;
    const double i = FloorOf(c), j = FloorOf(g);
    GridRow row;
    // On the grid j is well within 2^20; the bounds only keep the conversion defined elsewhere.
    constexpr double kFar = 1099511627776.0; // 2^40
    row.j = static_cast<int64_t>(std::clamp(j, -kFar, kFar));
    row.shift = static_cast<int64_t>(i);
    row.fu = static_cast<uint32_t>((c - i) * 256.0);
    row.fv = static_cast<uint32_t>((g - j) * 256.0);
    return WithRows(t, row);
}

// The grid row `rows` rows below `row`: v grows by one texel a row, exactly, on the grid. (Made
// in place: a sprite asks for one a row.)
inline GridRow GridRowBelow(const RasterTexture& texture, const GridRow& row, int64_t rows)
{
    GridRow below = row;
    below.j = row.j + rows;
    return WithRows(texture, below);
}

#if defined(__SSE2__)
// The weighing of a grid row's texel pairs by its fractions, four pixels at a time: pixel k weighs
// a[k], a[k + 1], b[k] and b[k + 1]. In 16-bit lanes: each row's blend h = (256 - fu) t0 + fu t1
// is at most 255 x 256; the rows' blend G h0 + F h1 (G + F = 256) is 256 P + Q, P from the rows'
// high bytes and Q from their low ones, and (256 P + Q + 32768) >> 16 = (P + (Q >> 8) + 128) >> 8:
// the samples LinearGridRow gives.
struct GridWeights {
    __m128i u0, u1, g, f;
    GridWeights(uint32_t fu, uint32_t fv)
        : u0(_mm_set1_epi16(static_cast<short>(256 - fu))), u1(_mm_set1_epi16(static_cast<short>(fu))),
          g(_mm_set1_epi16(static_cast<short>(256 - fv))), f(_mm_set1_epi16(static_cast<short>(fv)))
    {
    }
    __m128i Four(const uint32_t* a, const uint32_t* b) const
    {
        const __m128i zero = _mm_setzero_si128(), lowByte = _mm_set1_epi16(0xFF), half = _mm_set1_epi16(128);
        auto rowBlend
            = [&](__m128i t0, __m128i t1) { return _mm_add_epi16(_mm_mullo_epi16(t0, u0), _mm_mullo_epi16(t1, u1)); };
        auto weigh = [&](__m128i h0, __m128i h1) {
            const __m128i p
                = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(h0, 8), g), _mm_mullo_epi16(_mm_srli_epi16(h1, 8), f));
            const __m128i q = _mm_add_epi16(
                _mm_mullo_epi16(_mm_and_si128(h0, lowByte), g), _mm_mullo_epi16(_mm_and_si128(h1, lowByte), f));
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(p, _mm_srli_epi16(q, 8)), half), 8);
        };
        auto load = [](const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
        const __m128i a0 = load(a), a1 = load(a + 1), b0 = load(b), b1 = load(b + 1);
        const __m128i low = weigh(rowBlend(_mm_unpacklo_epi8(a0, zero), _mm_unpacklo_epi8(a1, zero)),
            rowBlend(_mm_unpacklo_epi8(b0, zero), _mm_unpacklo_epi8(b1, zero)));
        const __m128i high = weigh(rowBlend(_mm_unpackhi_epi8(a0, zero), _mm_unpackhi_epi8(a1, zero)),
            rowBlend(_mm_unpackhi_epi8(b0, zero), _mm_unpackhi_epi8(b1, zero)));
        return _mm_packus_epi16(low, high);
    }
};
#endif

// The linear samples, both axes clamped, of pixels x to x + count - 1 of a row on the texel grid:
// the texels LinearClampRow gives for such a row, from neighbouring texels without coordinates a
// pixel.
void LinearGridRow(const RasterTexture& texture, const GridRow& row, int x, int count, uint32_t* out);
void LinearGridRow(const RasterTexture& texture, const SpanPlanes& planes, int x, int count, uint32_t* out);

// Of a row on the texel grid, the pixels LinearGridRow gives a sample of some alpha for: pixels
// x + from to x + to - 1 hold all of them (from == to where there is none); every pixel outside
// weighs clear texels alone, whose sample is clear.
void GridRowReach(const RasterTexture& texture, const GridRow& row, int x, int count, int& from, int& to);
void GridRowReach(const RasterTexture& texture, const SpanPlanes& planes, int x, int count, int& from, int& to);

// The groups of texture row `r` (see RasterTexture::rowGroups), learnt with its reach where they
// are not known yet; null where the texture keeps none.
const uint64_t* RowGroups(const RasterTexture& texture, int r);
// The same without a call where they are known: a sprite asks for two rows' groups a row.
inline const uint64_t* KnownRowGroups(const RasterTexture& texture, int r)
{
    if (texture.rowReach && texture.rowGroups && texture.rowReach[2 * static_cast<size_t>(r)] >= 0)
        return texture.rowGroups + static_cast<size_t>(r) * GroupWords(texture.width);
    return RowGroups(texture, r);
}

// Where a row on the texel grid samples texel centres and every pixel's texel lies on the
// texture, the texel of pixel x, followed by those of the next count - 1 pixels: the samples
// LinearGridRow gives for it, without copying them. Null for any other row.
const uint32_t* GridCentreTexels(const RasterTexture& texture, const GridRow& row, int x, int count);
const uint32_t* GridCentreTexels(const RasterTexture& texture, const SpanPlanes& planes, int x, int count);

// `flat`: the corners share one colour, `flatColor`. `onTexelGrid`: every row of the triangle
// keeps to the texel grid (as LinearGridRow needs), as a sprite drawn upright one texel to a
// pixel does.
ShadeSpan ChooseShadeSpan(
    const RasterSetup& s, const TexelOps& ops, bool flat, uint32_t flatColor, bool onTexelGrid = false);
// The span ChooseShadeSpan gives for the texels alone, point sampled with both axes clamped: the
// samples of PointClampRow as they are.
ShadeSpan PointClampTexelSpan();
// The same for linear sampling: the samples of LinearClampRow as they are.
ShadeSpan LinearClampTexelSpan();

// The texel address mode in effect: clamp keeps a coordinate on the edge texel, wrap repeats.
int ClampOrWrap(int i, int size, uint32_t address);

} // namespace platform::dd
