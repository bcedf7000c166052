#pragma once

// Four-pixel forms of the hottest blit kernels. They give exactly the results of
// the one-pixel kernels beside them; SSE2 is part of every x86-64 target, and
// other targets take the one-pixel forms.

#include "engine/graphics/BlitKernels.h"
#include "engine/graphics/PixelBlend.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {
namespace PixelBlend {

// A translucent source pixel over an opaque destination: weight a(S) for the
// source and 256 - a(S) for the destination; red and green round their sum
// once, blue truncates each term; the result is opaque.
inline uint32_t BlendOverOpaque(uint32_t s, uint32_t d)
{
    uint32_t a = s >> 24, k = 256u - a;
    uint32_t rb = ((((d & 0xFF00FFu) * k) >> 8) + ((a * (s & 0xFF00FFu)) >> 8)) & 0xFF00FFu;
    uint32_t g = (a * ((s >> 8) & 0xFFu) + (((d & 0xFF00u) * k) >> 8)) & 0xFF00u;
    return 0xFF000000u | rb | g;
}

// Adds the source's colour channels to the destination's, saturating; the
// destination's alpha stays. weighted: each channel first scaled by (alpha >> 8).
inline uint32_t AddSaturated(uint32_t s, uint32_t d, bool weighted)
{
    uint32_t out = d & 0xFF000000u;
    uint32_t a = s >> 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t t = (s >> shift) & 0xFF;
        if (weighted)
            t = (t * a) >> 8;
        uint32_t v = ((d >> shift) & 0xFF) + t;
        out |= (v > 255 ? 255 : v) << shift;
    }
    return out;
}

inline void BlendOverOpaqueRun(const uint32_t* src, uint32_t* dst, int count)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i k256 = _mm_set1_epi16(256);
    // Blue drops the fractions of both its terms before they are added, so that the one
    // shift below truncates red and green once and blue term by term.
    const __m128i termMask
        = _mm_set_epi16(-1, -1, -1, static_cast<short>(0xFF00), -1, -1, -1, static_cast<short>(0xFF00));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    auto half = [&](__m128i s16, __m128i d16) {
        // Alpha of each pixel in all four of its lanes.
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        __m128i k = _mm_sub_epi16(k256, a);
        __m128i pd = _mm_mullo_epi16(d16, k);
        __m128i ps = _mm_mullo_epi16(s16, a);
        // d * k + s * a stays below 256 * 255, inside a 16-bit lane.
        return _mm_srli_epi16(_mm_add_epi16(_mm_and_si128(pd, termMask), _mm_and_si128(ps, termMask)), 8);
    };
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    for (; i < count; ++i)
        dst[i] = BlendOverOpaque(src[i], dst[i]);
}

// Rows of untinted sources over an opaque destination, the source's alpha runs beside them
// (as far apart as the source's rows): transparent runs skipped, opaque ones copied, translucent
// ones composed by BlendOverOpaque. A run's last pixels short of four, the rims of most sprites,
// go as one group of four whose other lanes keep what the destination holds, where the row has
// the room; the rows' constants are set up once. A run may count on past the row's end where
// the row is a part of a wider source.
inline void BlendOverOpaqueRows(const uint32_t* srcRows, ptrdiff_t srcPitch, const uint8_t* runRows, uint32_t* dstRows,
    ptrdiff_t dstPitch, int width, int height)
{
#if defined(__SSE2__)
    if (width >= 4) {
        constexpr int kCopiedRun = 16; // shorter opaque runs go by fours, cheaper than a copy's call
        const __m128i zero = _mm_setzero_si128();
        const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        const __m128i k256 = _mm_set1_epi16(256);
        const __m128i termMask
            = _mm_set_epi16(-1, -1, -1, static_cast<short>(0xFF00), -1, -1, -1, static_cast<short>(0xFF00));
        const __m128i lanes = _mm_set_epi32(3, 2, 1, 0);
        auto half = [&](__m128i s16, __m128i d16) {
            __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
            __m128i pd = _mm_mullo_epi16(d16, _mm_sub_epi16(k256, a));
            __m128i ps = _mm_mullo_epi16(s16, a);
            return _mm_srli_epi16(_mm_add_epi16(_mm_and_si128(pd, termMask), _mm_and_si128(ps, termMask)), 8);
        };
        auto blend = [&](__m128i s, __m128i d) {
            __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
            __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
            return _mm_or_si128(_mm_packus_epi16(lo, hi), alphaMask);
        };
        auto load = [](const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
        auto store = [](uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
        // The four pixels from `at`, only lanes first..end-1 (of at's row) drawn, by blend or copy.
        const uint32_t* src = srcRows;
        const uint8_t* runs = runRows;
        uint32_t* dst = dstRows;
        auto drawLanes = [&](int at, int first, int end, bool blended) {
            __m128i s = load(src + at), d = load(dst + at);
            __m128i value = blended ? blend(s, d) : s;
            __m128i index = _mm_add_epi32(lanes, _mm_set1_epi32(at));
            __m128i inside = _mm_andnot_si128(
                _mm_cmplt_epi32(index, _mm_set1_epi32(first)), _mm_cmplt_epi32(index, _mm_set1_epi32(end)));
            store(dst + at, _mm_or_si128(_mm_and_si128(inside, value), _mm_andnot_si128(inside, d)));
        };
        for (int y = 0; y < height; ++y, src += srcPitch, runs += srcPitch, dst += dstPitch) {
            for (int x = 0; x < width;) {
                uint32_t a = src[x] >> 24;
                int run = runs[x];
                if (run > width - x)
                    run = width - x;
                int end = x + run;
                if (a == 255) {
                    if (run >= kCopiedRun) {
                        std::memmove(dst + x, src + x, static_cast<size_t>(run) * sizeof(uint32_t));
                    } else if (run >= 4) {
                        // Fours, the last one ending with the run: copying a pixel twice gives it again.
                        for (int i = x; i < end; i += 4) {
                            int at = i + 4 <= end ? i : end - 4;
                            store(dst + at, load(src + at));
                        }
                    } else {
                        drawLanes(x + 4 <= width ? x : width - 4, x, end, false);
                    }
                } else if (a != 0) {
                    int i = x;
                    for (; i + 4 <= end; i += 4)
                        store(dst + i, blend(load(src + i), load(dst + i)));
                    if (i < end)
                        drawLanes(i + 4 <= width ? i : width - 4, i, end, true);
                }
                x = end;
            }
        }
        return;
    }
#endif
    for (int y = 0; y < height; ++y) {
        const uint32_t* src = srcRows + y * srcPitch;
        const uint8_t* runs = runRows + y * srcPitch;
        uint32_t* dst = dstRows + y * dstPitch;
        for (int x = 0; x < width;) {
            uint32_t a = src[x] >> 24;
            int run = runs[x];
            if (run > width - x)
                run = width - x;
            if (a == 255)
                std::memmove(dst + x, src + x, static_cast<size_t>(run) * sizeof(uint32_t));
            else if (a != 0)
                BlendOverOpaqueRun(src + x, dst + x, run);
            x += run;
        }
    }
}

// Source-over as the nearest-pixel stretch composes: each channel's two terms
// truncated on their own, ((D_c * (256 - l)) >> 8) + ((S_c * l) >> 8), alpha A.
inline uint32_t BlendChannelsApart(uint32_t s, uint32_t d, const Composition& c)
{
    uint32_t l = static_cast<uint32_t>(c.mWeight), k = 256u - l;
    uint32_t r = ((Red(d) * k) >> 8) + ((Red(s) * l) >> 8);
    uint32_t g = ((Green(d) * k) >> 8) + ((Green(s) * l) >> 8);
    uint32_t b = ((Blue(d) * k) >> 8) + ((Blue(s) * l) >> 8);
    return Pack(static_cast<uint32_t>(c.mAlpha), r, g, b);
}

#if defined(__SSE2__)
// Walks the first `count` pixels of a run four at a time and returns where it stopped: four
// transparent sources are skipped, four opaque destinations are composed by `half` (applied to
// each half of the four pixels, unpacked to 16-bit lanes, alpha forced to 255), and any other
// four go through `one` pixel by pixel.
template <typename Half, typename One>
inline int BlendQuadsOverOpaque(const uint32_t* src, uint32_t* dst, int count, Half& half, One& one)
{
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), zero)) == 0xFFFF)
            continue; // four transparent sources change nothing
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, alphaMask), alphaMask)) != 0xFFFF) {
            for (int j = i; j < i + 4; ++j)
                one(src[j], dst[j]);
            continue;
        }
        __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(lo, hi), alphaMask));
    }
    return i;
}
#endif

// A run of untinted sources composed channel by channel; transparent sources
// leave their pixel unchanged. Four opaque destinations go together: over an
// opaque pixel the weight is the source's alpha, and a weight of 0 gives back
// the destination exactly.
inline void BlendOverRunApart(const uint32_t* src, uint32_t* dst, int count)
{
    auto one = [](uint32_t s, uint32_t& d) {
        uint32_t a = s >> 24;
        if (a != 0)
            d = BlendChannelsApart(s, d, Compose(static_cast<int>(d >> 24), static_cast<int>(a)));
    };
    int i = 0;
#if defined(__SSE2__)
    const __m128i k256 = _mm_set1_epi16(256);
    auto half = [&](__m128i s16, __m128i d16) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        __m128i k = _mm_sub_epi16(k256, a);
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(d16, k), 8), _mm_srli_epi16(_mm_mullo_epi16(s16, a), 8));
    };
    i = BlendQuadsOverOpaque(src, dst, count, half, one);
#endif
    for (; i < count; ++i)
        one(src[i], dst[i]);
}

// A tinted source-over of a run (kernel: a GreyKernel or a TintKernel). Four
// pixels over four opaque destinations go together: there the weight is
// l = C.alpha * a(S) / 255 and k = 256 - l, and each channel's 24-bit product
// S_c * l * C_c is split into its high and low 16 bits, which gives the kernel's
// truncations exactly in 16-bit lanes (l = 0 leaves a pixel as it was). Any other
// destination takes the kernel one pixel at a time.
template <typename Kernel>
inline void TintOverRun(const uint32_t* src, uint32_t* dst, int count, const Kernel& kernel)
{
    auto one = [&kernel](uint32_t s, uint32_t& d) {
        int m = kernel.EffectiveAlpha(s);
        if (m != 0)
            d = kernel.Blend(s, d, Compose(static_cast<int>(d >> 24), m));
    };
    int count4 = count;
    int i = 0;
#if defined(__SSE2__)
    // The lanes hold bytes: a colour outside them takes the one-pixel form.
    bool inBytes = kernel.mAlpha <= 255;
    if constexpr (std::is_same_v<Kernel, GreyKernel>)
        inBytes = inBytes && kernel.mLevel <= 255;
    else
        inBytes = inBytes && kernel.mRed <= 255 && kernel.mGreen <= 255 && kernel.mBlue <= 255;
    if (!inBytes)
        count4 = 0;
    constexpr bool grey = std::is_same_v<Kernel, GreyKernel>;
    const __m128i one16 = _mm_set1_epi16(1);
    const __m128i k256 = _mm_set1_epi16(256);
    const __m128i colorAlpha = _mm_set1_epi16(static_cast<short>(kernel.mAlpha));
    __m128i tint;
    if constexpr (grey)
        tint = _mm_set1_epi16(static_cast<short>(kernel.mLevel));
    else
        tint = _mm_set_epi16(0, static_cast<short>(kernel.mRed), static_cast<short>(kernel.mGreen),
            static_cast<short>(kernel.mBlue), 0, static_cast<short>(kernel.mRed), static_cast<short>(kernel.mGreen),
            static_cast<short>(kernel.mBlue));
    // Lanes (low to high) of each pixel: blue, green, red, alpha.
    const __m128i greenLanes = _mm_set_epi16(0, 0, -1, 0, 0, 0, -1, 0);
    const __m128i notBlue = _mm_set_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
    const __m128i blueApart
        = _mm_set_epi16(-1, -1, -1, static_cast<short>(0xFF00), -1, -1, -1, static_cast<short>(0xFF00));
    auto half = [&](__m128i s16, __m128i d16) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        __m128i x = _mm_mullo_epi16(a, colorAlpha); // at most 255 * 255
        __m128i l = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one16), _mm_srli_epi16(x, 8)), 8); // x / 255
        __m128i dk = _mm_mullo_epi16(d16, _mm_sub_epi16(k256, l));
        __m128i p = _mm_mullo_epi16(s16, l);
        __m128i hi = _mm_mulhi_epu16(p, tint), lo = _mm_srli_epi16(_mm_mullo_epi16(p, tint), 8);
        if constexpr (grey) {
            // Red and blue scale by the level first, then by the weight; green as a tint.
            __m128i q = _mm_mullo_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, tint), 8), l);
            __m128i redBlue
                = _mm_srli_epi16(_mm_add_epi16(_mm_and_si128(q, blueApart), _mm_and_si128(dk, blueApart)), 8);
            __m128i green = _mm_add_epi16(hi, _mm_srli_epi16(_mm_add_epi16(lo, dk), 8));
            return _mm_or_si128(_mm_and_si128(greenLanes, green), _mm_andnot_si128(greenLanes, redBlue));
        } else {
            return _mm_add_epi16(hi, _mm_srli_epi16(_mm_add_epi16(_mm_and_si128(lo, notBlue), dk), 8));
        }
    };
    i = BlendQuadsOverOpaque(src, dst, count4, half, one);
#endif
    for (; i < count; ++i)
        one(src[i], dst[i]);
}

inline void AddSaturatedRun(const uint32_t* src, uint32_t* dst, int count, bool weighted)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    auto scale = [](__m128i s16) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        return _mm_srli_epi16(_mm_mullo_epi16(s16, a), 8);
    };
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        if (weighted)
            s = _mm_packus_epi16(scale(_mm_unpacklo_epi8(s, zero)), scale(_mm_unpackhi_epi8(s, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_adds_epu8(d, _mm_and_si128(s, colour)));
    }
#endif
    for (; i < count; ++i)
        dst[i] = AddSaturated(src[i], dst[i], weighted);
}

// A colour (cr, cg, cb) over a run of pixels, byAlpha[d] holding the composition
// over a destination of alpha d. Over an opaque pixel the new alpha is 255 and
// the weight is the same for all, so four opaque pixels go together; any other
// pixel, and any colour outside a byte, takes the one-pixel composition.
inline void FillOverRun(uint32_t* dst, int count, uint32_t cr, uint32_t cg, uint32_t cb, const Composition* byAlpha)
{
    int i = 0;
#if defined(__SSE2__)
    if (cr <= 255 && cg <= 255 && cb <= 255) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        const uint32_t l = static_cast<uint32_t>(byAlpha[255].mWeight);
        const short rl = static_cast<short>(cr * l), gl = static_cast<short>(cg * l), bl = static_cast<short>(cb * l);
        const __m128i colour = _mm_set_epi16(0, rl, gl, bl, 0, rl, gl, bl);
        const __m128i weight = _mm_set1_epi16(static_cast<short>(256 - l));
        auto half = [&](__m128i d16) { return _mm_srli_epi16(_mm_add_epi16(colour, _mm_mullo_epi16(d16, weight)), 8); };
        for (; i + 4 <= count; i += 4) {
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, opaque), opaque)) != 0xFFFF) {
                for (int j = i; j < i + 4; ++j)
                    dst[j] = BlendChannels(cr, cg, cb, dst[j], byAlpha[dst[j] >> 24]);
                continue;
            }
            __m128i lo = half(_mm_unpacklo_epi8(d, zero)), hi = half(_mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
        }
    }
#endif
    for (; i < count; ++i)
        dst[i] = BlendChannels(cr, cg, cb, dst[i], byAlpha[dst[i] >> 24]);
}

} // namespace PixelBlend
} // namespace Engine
