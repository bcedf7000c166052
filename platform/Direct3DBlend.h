#pragma once
// The software device's blending of a row of source colours onto a 32-bit XRGB target, one loop
// for each pair of blend factors the renderer uses. Each gives exactly the results of
// min(255, (s * fs + d * fd + 127) / 255) per channel, as BlendPixel does. Not for callers outside
// the layer.
#include "platform/Direct3DRaster.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::dd {

// One 8-bit channel of an A8R8G8B8 colour, SHIFT bits up.
constexpr uint32_t Channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

// The blend factor pairs with a loop of their own; Other takes BlendPixel pixel by pixel.
enum class BlendKind { Replace, AlphaInvAlpha, AlphaOne, ZeroSrcColor, Other };

// The blend factors in effect after the device's faults.
void EffectiveFactors(const RasterSetup& s, uint32_t& src, uint32_t& dest);
BlendKind BlendKindOf(const RasterSetup& s);

namespace blend {

constexpr uint32_t kRgb = 0x00FFFFFFu;

// x / 255 for every x up to 65152 in each 16-bit lane: (x + 1 + (x >> 8)) >> 8.
constexpr uint32_t DivideLanes(uint32_t lanes)
{
    return ((lanes + 0x00010001u + ((lanes >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// The four channels of a pixel in 16-bit lanes of a 64-bit word: blue, red, green, alpha.
constexpr uint64_t Lanes(uint32_t p) { return (p & 0x00FF00FFu) | uint64_t((p >> 8) & 0x00FF00FFu) << 32; }

// (s * a + d * (255 - a) + 127) / 255 per colour channel, the four channels of a pixel in the
// lanes of one word; every lane's sum stays below 65153.
constexpr uint32_t AlphaInvAlpha(uint32_t p, uint32_t d)
{
    const uint32_t a = p >> 24;
    uint64_t x = Lanes(p) * a + Lanes(d) * (255 - a) + 0x007F007F007F007Full;
    x = ((x + 0x0001000100010001ull + ((x >> 8) & 0x00FF00FF00FF00FFull)) >> 8) & 0x00FF00FF00FF00FFull;
    return static_cast<uint32_t>(x & 0x00FF00FFu) | static_cast<uint32_t>((x >> 32) & 0xFFu) << 8;
}

// min(255, d + (s * a + 127) / 255) per colour channel: d * 255 / 255 leaves d whole.
constexpr uint32_t AlphaOne(uint32_t p, uint32_t d)
{
    const uint32_t a = p >> 24;
    const uint32_t rb = DivideLanes((p & 0xFF00FFu) * a + 0x007F007Fu) + (d & 0xFF00FFu);
    const uint32_t g = (DivideLanes(((p >> 8) & 0xFFu) * a + 0x7Fu) & 0xFFu) + ((d >> 8) & 0xFFu);
    const uint32_t r = rb >> 16, b = rb & 0x1FFu;
    return (r > 255 ? 255 : r) << 16 | (g > 255 ? 255 : g) << 8 | (b > 255 ? 255 : b);
}

#if defined(__SSE2__)
// AlphaOne of four sources onto four pixels: each channel's share s * a + 127 (at most 65152)
// divided by 255 in 16-bit lanes, as ((x + 1) * 257) >> 16 (exact below 65535), then packed to
// bytes and added to the pixel's with saturation: the same as adding the 16-bit sums and letting
// the pack saturate them.
inline __m128i AlphaOneFour(__m128i s, __m128i d)
{
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), m = _mm_set1_epi16(257);
    auto shares = [&](__m128i sl) {
        const __m128i a
            = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sl, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(sl, a), half), m);
    };
    const __m128i added = _mm_packus_epi16(shares(_mm_unpacklo_epi8(s, zero)), shares(_mm_unpackhi_epi8(s, zero)));
    return _mm_and_si128(_mm_adds_epu8(d, added), _mm_set1_epi32(static_cast<int>(kRgb)));
}
#endif

// (d * s + 127) / 255 per colour channel.
constexpr uint32_t ZeroSrcColor(uint32_t p, uint32_t d)
{
    const uint32_t rb = ((p >> 16) & 0xFFu) * ((d >> 16) & 0xFFu) << 16 | (p & 0xFFu) * (d & 0xFFu);
    const uint32_t g = ((p >> 8) & 0xFFu) * ((d >> 8) & 0xFFu);
    return DivideLanes(rb + 0x007F007Fu) | (DivideLanes(g + 0x7Fu) & 0xFFu) << 8;
}

// Opaque pixels: their colours without the spare byte. The rows never overlap.
void CopyRgb(uint32_t* to, const uint32_t* from, int count);

// AlphaInvAlpha of each source over its pixel, several at a time; the spare bytes cleared. The
// rows never overlap.
void AlphaInvAlphaSpan(uint32_t* to, const uint32_t* from, int count);

// Source-alpha blending of texels taken as they are: opaque stretches are copied, clear ones left
// as they are (where they would give the pixels' own colours), the rest blended; the spare bytes
// of written pixels cleared. The rows never overlap.
void AlphaInvAlphaTexels(uint32_t* to, const uint32_t* from, int count);
// The same as a function to call row after row: the widest form the processor has.
using TexelsRow = void (*)(uint32_t* to, const uint32_t* from, int count);
TexelsRow AlphaInvAlphaTexelsRow();

// Source-alpha blending of `count` sources taken from `source(i)`. Runs of eight wholly opaque
// sources are copied; wholly clear ones would give the destination's colours, so they are left
// as they are; mixed ones are blended. Written pixels have their spare byte cleared.
template <typename Source>
inline void AlphaInvAlphaRow(uint32_t* row, int count, Source source)
{
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        // Taken into a block of its own first, so the row written cannot be the one read.
        uint32_t block[8];
        uint32_t all = 0xFFFFFFFFu, any = 0;
        for (int k = 0; k < 8; ++k) {
            block[k] = source(i + k);
            all &= block[k];
            any |= block[k];
        }
        uint32_t* to = row + i;
        if ((all >> 24) == 255) {
            CopyRgb(to, block, 8);
        } else if ((any >> 24) != 0) {
            AlphaInvAlphaSpan(to, block, 8);
        }
    }
    for (; i < count; ++i)
        row[i] = AlphaInvAlpha(source(i), row[i]);
}

// AlphaOne of each source over its pixel, several at a time; the spare bytes cleared. The rows
// never overlap.
void AlphaOneSpan(uint32_t* to, const uint32_t* from, int count);

// ZeroSrcColor of each source onto its pixel (the pixels scaled by the sources' colours, a
// darkness laid over the scene), several at a time; the spare bytes cleared. The rows never
// overlap.
void ZeroSrcColorSpan(uint32_t* to, const uint32_t* from, int count);

// Source-alpha blending of one colour `p` over a row: its share of every channel is worked out once.
void AlphaInvAlphaFill(uint32_t* row, int count, uint32_t p);

} // namespace blend

// The blend of `count` sources from `source(i)` onto a row of a 32-bit XRGB target.
template <BlendKind Kind, typename Source>
inline void BlendRowAs(const RasterSetup& s, uint32_t* row, int count, Source source)
{
    if constexpr (Kind == BlendKind::Replace) {
        for (int i = 0; i < count; ++i)
            row[i] = source(i) & blend::kRgb;
    } else if constexpr (Kind == BlendKind::AlphaInvAlpha) {
        blend::AlphaInvAlphaRow(row, count, source);
    } else if constexpr (Kind == BlendKind::AlphaOne) {
        for (int i = 0; i < count; ++i)
            row[i] = blend::AlphaOne(source(i), row[i]);
    } else if constexpr (Kind == BlendKind::ZeroSrcColor) {
        for (int i = 0; i < count; ++i)
            row[i] = blend::ZeroSrcColor(source(i), row[i]);
    } else {
        for (int i = 0; i < count; ++i)
            row[i] = BlendPixel(s, source(i), row[i] | 0xFF000000u) & blend::kRgb;
    }
}

// The same with the kind chosen at run time, once a row.
template <typename Source>
inline void BlendRow(const RasterSetup& s, BlendKind kind, uint32_t* row, int count, Source source)
{
    switch (kind) {
    case BlendKind::Replace:
        return BlendRowAs<BlendKind::Replace>(s, row, count, source);
    case BlendKind::AlphaInvAlpha:
        return BlendRowAs<BlendKind::AlphaInvAlpha>(s, row, count, source);
    case BlendKind::AlphaOne:
        return BlendRowAs<BlendKind::AlphaOne>(s, row, count, source);
    case BlendKind::ZeroSrcColor:
        return BlendRowAs<BlendKind::ZeroSrcColor>(s, row, count, source);
    case BlendKind::Other:
        return BlendRowAs<BlendKind::Other>(s, row, count, source);
    }
}

// The blend of the sources in `sources` onto a row of a 32-bit XRGB target; the rows never overlap.
inline void BlendSources(const RasterSetup& s, BlendKind kind, uint32_t* row, int count, const uint32_t* sources)
{
    if (kind == BlendKind::AlphaInvAlpha)
        blend::AlphaInvAlphaTexels(row, sources, count);
    else if (kind == BlendKind::Replace)
        blend::CopyRgb(row, sources, count);
    else if (kind == BlendKind::AlphaOne)
        blend::AlphaOneSpan(row, sources, count);
    else if (kind == BlendKind::ZeroSrcColor)
        blend::ZeroSrcColorSpan(row, sources, count);
    else
        BlendRow(s, kind, row, count, [sources](int i) { return sources[i]; });
}

} // namespace platform::dd
