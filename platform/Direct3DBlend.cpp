/*
 * Combines source pixels with the pixels already on the target. BlendPixel works out blend factors
 * channel by channel, while the row functions each serve one fixed pair of factors, several pixels
 * at a time with SSE2 and singly for what is left. BlendKindOf names the pair in effect, after the
 * device's configured faults have altered it. The vector and single-pixel paths must round alike,
 * because a pixel's place in its row decides which of them handles it.
 */
#include "platform/Direct3DBlend.h"

#include "platform/Direct3DBlendWide.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::dd {
namespace {

// Factors run from 0 to 255, with 255 standing for one. They depend on the source only; the colour
// factors differ by channel, the alpha factors do not. An unlisted blend value counts as one.
uint32_t Factor(uint32_t blend, uint32_t source, int shift)
{
    switch (blend) {
    case D3DBLEND_ZERO:
        return 0;
    case D3DBLEND_ONE:
        return 255;
    case D3DBLEND_SRCCOLOR:
        return Channel(source, shift);
    case D3DBLEND_INVSRCCOLOR:
        return 255 - Channel(source, shift);
    case D3DBLEND_SRCALPHA:
        return source >> 24;
    case D3DBLEND_INVSRCALPHA:
        return 255 - (source >> 24);
    default:
        return 255;
    }
}

} // namespace

// The blend factors in effect after the device's faults.
void EffectiveFactors(const RasterSetup& s, uint32_t& src, uint32_t& dest)
{
    src = s.state.srcBlend;
    dest = s.state.destBlend;
    // With this fault a translucent source simply overwrites the target. The pair then reads ONE
    // and ZERO, which neither test below matches.
    if (s.faults.brokenAlphaBlend && src == D3DBLEND_SRCALPHA && dest == D3DBLEND_INVSRCALPHA) {
        src = D3DBLEND_ONE;
        dest = D3DBLEND_ZERO;
    }
    // ONE and ONE becomes ONE and ZERO, which BlendKindOf reports as Replace.
    if (s.faults.brokenAdditiveBlend && src == D3DBLEND_ONE && dest == D3DBLEND_ONE)
        dest = D3DBLEND_ZERO;
    // SRCALPHA and ZERO remains, a pair without a kind of its own, so BlendKindOf answers Other.
    if (s.faults.brokenAlphaAddBlend && src == D3DBLEND_SRCALPHA && dest == D3DBLEND_ONE)
        dest = D3DBLEND_ZERO;
}

BlendKind BlendKindOf(const RasterSetup& s)
{
    if (!s.state.alphaBlend)
        return BlendKind::Replace;
    uint32_t src, dest;
    EffectiveFactors(s, src, dest);
    if (src == D3DBLEND_SRCALPHA && dest == D3DBLEND_INVSRCALPHA)
        return BlendKind::AlphaInvAlpha;
    // Blending that is switched on but takes all of the source and none of the target is the same
    // as no blending.
    if (src == D3DBLEND_ONE && dest == D3DBLEND_ZERO)
        return BlendKind::Replace;
    if (src == D3DBLEND_SRCALPHA && dest == D3DBLEND_ONE)
        return BlendKind::AlphaOne;
    if (src == D3DBLEND_ZERO && dest == D3DBLEND_SRCCOLOR)
        return BlendKind::ZeroSrcColor;
    return BlendKind::Other;
}

// Handles all four bytes of the pixel, the top one included. The 127 rounds to nearest: source 200
// at factor 128 over target 100 at factor 127 gives (25600 + 12700 + 127) / 255 = 150.
uint32_t BlendPixel(const RasterSetup& s, uint32_t source, uint32_t dest)
{
    if (!s.state.alphaBlend)
        return source;
    uint32_t srcBlend, destBlend;
    EffectiveFactors(s, srcBlend, destBlend);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t c = (Channel(source, shift) * Factor(srcBlend, source, shift)
                         + Channel(dest, shift) * Factor(destBlend, source, shift) + 127)
            / 255;
        // Additive pairs can pass 255: 200 + 100 gives 300, and without the clamp the extra bit
        // would spill into the next channel.
        out |= std::min(c, 255u) << shift;
    }
    return out;
}

// Out of line, where the rows' not overlapping lets the loop copy several pixels at once.
void blend::CopyRgb(uint32_t* __restrict to, const uint32_t* __restrict from, int count)
{
    int k = 0;
#if defined(__SSE2__)
    // Written out: the optimiser leaves a loop of unknown length one pixel a step at -O2.
    const __m128i rgb = _mm_set1_epi32(static_cast<int>(kRgb));
    // Loads and stores are the unaligned kind, as a row may start at any pixel.
    for (; k + 8 <= count; k += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), _mm_and_si128(a, rgb));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k + 4), _mm_and_si128(b, rgb));
    }
#endif
    for (; k < count; ++k)
        to[k] = from[k] & kRgb;
}

#if defined(__SSE2__)
namespace {

// The channels of AlphaInvAlpha for two pixels, each channel in a 16-bit lane: every sum stays
// below 65408, as there, and x / 255 below 65535 is ((x + 1) * 257) >> 16.
inline __m128i BlendChannels(__m128i s, __m128i d, __m128i a)
{
    // The weights a and 255 - a add up to 255, so the sum is at most 65025 + 128 = 65153 and fits
    // an unsigned lane. The 128 is the rounding 127 plus the 1 that the division trick wants. For
    // s = 200, a = 128, d = 100 it is 38428, and 38428 * 257 >> 16 is 150.
    const __m128i x1
        = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a))),
            _mm_set1_epi16(128));
    return _mm_mulhi_epu16(x1, _mm_set1_epi16(257));
}

// AlphaInvAlpha of four sources over four pixels, the spare bytes cleared.
inline __m128i BlendFour(__m128i s, __m128i d)
{
    const __m128i zero = _mm_setzero_si128();
    // Each pixel's alpha in the four lanes of its channels.
    const __m128i alpha = _mm_srli_epi32(s, 24);
    // Alpha 0x80 becomes 0x00800080 here; unpacking the value with itself below then spreads it
    // over all four 16-bit lanes of its pixel.
    const __m128i pairs = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    const __m128i low
        = BlendChannels(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(pairs, pairs));
    const __m128i high
        = BlendChannels(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(pairs, pairs));
    // The lanes hold at most 255, so the saturating pack changes nothing, and packing low before
    // high restores the pixel order.
    return _mm_and_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(static_cast<int>(blend::kRgb)));
}

} // namespace
#endif

void blend::AlphaInvAlphaSpan(uint32_t* to, const uint32_t* from, int count)
{
    int k = 0;
#if defined(__SSE2__)
    // Stops while fewer than four pixels remain, so nothing past `count` is read or written; the
    // loop below finishes the row.
    for (; k + 4 <= count; k += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), BlendFour(s, d));
    }
#endif
    for (; k < count; ++k)
        to[k] = AlphaInvAlpha(from[k], to[k]);
}

void blend::AlphaOneSpan(uint32_t* to, const uint32_t* from, int count)
{
    int k = 0;
#if defined(__SSE2__)
    for (; k + 4 <= count; k += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
        __m128i* at = reinterpret_cast<__m128i*>(to + k);
        _mm_storeu_si128(at, AlphaOneFour(s, _mm_loadu_si128(at)));
    }
#endif
    for (; k < count; ++k)
        to[k] = AlphaOne(from[k], to[k]);
}

void blend::ZeroSrcColorSpan(uint32_t* to, const uint32_t* from, int count)
{
    int k = 0;
#if defined(__SSE2__)
    // (d * s + 127) / 255 in the 16-bit lanes of two pixels: every product stays below 65153.
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), half = _mm_set1_epi16(127);
    const __m128i rgb = _mm_set1_epi32(static_cast<int>(kRgb));
    // For x below 65535, (x + 1 + (x >> 8)) >> 8 equals x / 255, and the sum cannot overflow the
    // lane. With s = 128 and d = 100, x is 12927 and (12927 + 1 + 50) >> 8 is 50.
    auto channels = [&](__m128i sl, __m128i dl) {
        const __m128i x = _mm_add_epi16(_mm_mullo_epi16(sl, dl), half);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    for (; k + 4 <= count; k += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
        __m128i* at = reinterpret_cast<__m128i*>(to + k);
        const __m128i d = _mm_loadu_si128(at);
        const __m128i low = channels(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = channels(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(at, _mm_and_si128(_mm_packus_epi16(low, high), rgb));
    }
#endif
    for (; k < count; ++k)
        to[k] = ZeroSrcColor(from[k], to[k]);
}

// Blends the one colour `p` over a row, so the source's part of the sum is worked out once and
// each pixel costs only its own multiplication.
void blend::AlphaInvAlphaFill(uint32_t* row, int count, uint32_t p)
{
    const uint32_t a = p >> 24, ia = 255 - a;
    // A wholly clear colour leaves the row as it is, the spare bytes too, which the loops below
    // would clear or rewrite.
    if (a == 0)
        return;
    int i = 0;
#if defined(__SSE2__)
    // The source's share of each channel, s * a + 127, in the 16-bit lanes of two pixels.
    const __m128i zero = _mm_setzero_si128();
    // The rounding 127 is already in this share and must not be added again per pixel.
    const __m128i share = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(p)), zero),
                                            _mm_set1_epi16(static_cast<short>(a))),
        _mm_set1_epi16(127));
    const __m128i rest = _mm_set1_epi16(static_cast<short>(ia)), one = _mm_set1_epi16(1);
    const __m128i rgb = _mm_set1_epi32(static_cast<int>(kRgb));
    auto channels = [&](__m128i d) {
        const __m128i x = _mm_add_epi16(share, _mm_mullo_epi16(d, rest));
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 4 <= count; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(row + i);
        const __m128i d = _mm_loadu_si128(at);
        _mm_storeu_si128(at,
            _mm_and_si128(
                _mm_packus_epi16(channels(_mm_unpacklo_epi8(d, zero)), channels(_mm_unpackhi_epi8(d, zero))), rgb));
    }
#endif
    // Two channels share one word, 16 bits apart. Each lane reaches at most 255 * 255 + 127 =
    // 65152 once the target's part is added, so nothing carries into its neighbour. Green is
    // handled in a word of its own.
    const uint32_t rb = (p & 0xFF00FFu) * a + 0x007F007Fu, g = ((p >> 8) & 0xFFu) * a + 0x7Fu;
    for (; i < count; ++i) {
        const uint32_t d = row[i];
        row[i] = DivideLanes(rb + (d & 0xFF00FFu) * ia) | (DivideLanes(g + ((d >> 8) & 0xFFu) * ia) & 0xFFu) << 8;
    }
}

namespace {

// The rows must not overlap, as __restrict promises. Skipping and copying give the same colours as
// blending: at alpha 255, (s * 255 + 127) / 255 is s, and at alpha 0 the target's d comes back
// likewise.
void NarrowTexels(uint32_t* __restrict to, const uint32_t* __restrict from, int count)
{
    int k = 0;
#if defined(__SSE2__)
    // Blocks of eight: wholly opaque ones are copied, wholly clear ones left, others blended. A
    // sprite's rows are mostly long stretches of one kind, so the choice is seldom mistaken.
    const __m128i rgb = _mm_set1_epi32(static_cast<int>(blend::kRgb)), zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; k + 8 <= count; k += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k + 4));
        // Two groups of four are judged in one comparison: ANDed alphas are 255 only where both
        // are, ORed alphas are 0 only where both are. Alphas 255 and 254 AND to 254, so that block
        // is blended.
        __m128i* out = reinterpret_cast<__m128i*>(to + k);
        // Every alpha byte 255, or every one 0.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(_mm_and_si128(a, b), opaque), opaque)) == 0xFFFF) {
            _mm_storeu_si128(out, _mm_and_si128(a, rgb));
            _mm_storeu_si128(out + 1, _mm_and_si128(b, rgb));
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(_mm_or_si128(a, b), opaque), zero)) != 0xFFFF) {
            // Clear blocks reach neither branch and are not written at all, so their spare bytes
            // stay as they were.
            _mm_storeu_si128(out, BlendFour(a, _mm_loadu_si128(out)));
            _mm_storeu_si128(out + 1, BlendFour(b, _mm_loadu_si128(out + 1)));
        }
    }
#endif
    for (; k < count; ++k)
        to[k] = blend::AlphaInvAlpha(from[k], to[k]);
}

} // namespace

blend::TexelsRow blend::AlphaInvAlphaTexelsRow()
{
    // Chosen on the first call and kept: the wide routine if WideAlphaInvAlphaTexels gives one,
    // otherwise NarrowTexels.
    static const TexelsRow chosen = WideAlphaInvAlphaTexels() ? WideAlphaInvAlphaTexels() : &NarrowTexels;
    return chosen;
}

// Looks the routine up on every call; a caller with many rows can fetch it once from
// AlphaInvAlphaTexelsRow. The rows must not overlap here either.
void blend::AlphaInvAlphaTexels(uint32_t* to, const uint32_t* from, int count)
{
    AlphaInvAlphaTexelsRow()(to, from, count);
}

} // namespace platform::dd
