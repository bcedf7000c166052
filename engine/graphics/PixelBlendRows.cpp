#include "engine/graphics/PixelBlendRows.h"

#include "engine/graphics/PixelBlendSse2.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define BRAKKEN_AVX512_BLEND 1
#include <immintrin.h>
#endif

namespace Engine {
namespace PixelBlend {

#if defined(BRAKKEN_AVX512_BLEND)
namespace {

// Sixteen translucent sources over opaque destinations, as BlendOverOpaque: red and green
// round the sum of their terms once, blue truncates each term. Every product stays within a
// 16-bit lane where it stands: red and blue in the low and high lane of each pixel, green
// shifted down into the low one (the high lane's alpha products there are dropped).
__attribute__((target("avx512f,avx512bw"))) inline __m512i OverOpaque16(__m512i s, __m512i d)
{
    const __m512i redBlue = _mm512_set1_epi32(0x00FF00FF);
    // Blue drops the fractions of both its terms before they are added; red keeps them.
    const __m512i terms = _mm512_set1_epi32(static_cast<int>(0xFFFFFF00u));
    // (The 32-bit shifts by all lanes' mask: the unmasked forms start from an undefined vector,
    // which the compiler takes for one read uninitialised.)
    const __m512i a32 = _mm512_maskz_srli_epi32(0xFFFF, s, 24);
    const __m512i a = _mm512_or_si512(a32, _mm512_maskz_slli_epi32(0xFFFF, a32, 16));
    const __m512i k = _mm512_sub_epi16(_mm512_set1_epi16(256), a);
    const __m512i pd = _mm512_mullo_epi16(_mm512_and_si512(d, redBlue), k);
    const __m512i ps = _mm512_mullo_epi16(_mm512_and_si512(s, redBlue), a);
    const __m512i rb = _mm512_srli_epi16(_mm512_add_epi16(_mm512_and_si512(pd, terms), _mm512_and_si512(ps, terms)), 8);
    const __m512i g = _mm512_add_epi16(
        _mm512_mullo_epi16(_mm512_srli_epi16(d, 8), k), _mm512_mullo_epi16(_mm512_srli_epi16(s, 8), a));
    // rb | (g & 0xFF00) in one logic instruction, then the opaque alpha.
    const __m512i colour = _mm512_ternarylogic_epi32(rb, g, _mm512_set1_epi32(0x0000FF00), 0xF8);
    return _mm512_or_si512(colour, _mm512_set1_epi32(static_cast<int>(0xFF000000u)));
}

// Sixteen pixels of a row from `lanes`: transparent sources are left out of the store by its
// mask, opaque ones copied, the others laid over the destination. Sixteen opaque sources go
// without reading the destination, and sixteen transparent ones are passed by.
__attribute__((target("avx512f,avx512bw"))) inline void OverOpaqueStep(
    const uint32_t* from, uint32_t* to, __mmask16 lanes)
{
    const __m512i alpha = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    const __m512i s = _mm512_maskz_loadu_epi32(lanes, from);
    const __mmask16 shown = _mm512_mask_test_epi32_mask(lanes, s, alpha);
    if (shown == 0)
        return;
    const __mmask16 opaque = _mm512_mask_cmpeq_epi32_mask(shown, _mm512_and_si512(s, alpha), alpha);
    if (opaque == shown) {
        _mm512_mask_storeu_epi32(to, shown, s);
        return;
    }
    const __m512i blended = OverOpaque16(s, _mm512_maskz_loadu_epi32(shown, to));
    _mm512_mask_storeu_epi32(to, shown, _mm512_mask_mov_epi32(blended, opaque, s));
}

__attribute__((target("avx512f,avx512bw"))) void OverOpaqueRowsAvx512(const uint32_t* srcRows, ptrdiff_t srcPitch,
    const uint8_t*, uint32_t* dstRows, ptrdiff_t dstPitch, int width, int height)
{
    const int whole = width & ~15;
    const __mmask16 last = static_cast<__mmask16>((1u << (width - whole)) - 1u);
    for (int y = height; y > 0; --y, srcRows += srcPitch, dstRows += dstPitch) {
        for (int i = 0; i < whole; i += 16)
            OverOpaqueStep(srcRows + i, dstRows + i, 0xFFFF);
        if (last)
            OverOpaqueStep(srcRows + whole, dstRows + whole, last);
    }
}

} // namespace

OverOpaqueRowsForm WideOverOpaqueRows()
{
    static const OverOpaqueRowsForm form
        = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") ? OverOpaqueRowsAvx512 : nullptr;
    return form;
}
#else
OverOpaqueRowsForm WideOverOpaqueRows() { return nullptr; }
#endif

void OverOpaqueRows(const uint32_t* srcRows, ptrdiff_t srcPitch, const uint8_t* runRows, uint32_t* dstRows,
    ptrdiff_t dstPitch, int width, int height)
{
    static const OverOpaqueRowsForm chosen = WideOverOpaqueRows() ? WideOverOpaqueRows() : BlendOverOpaqueRows;
    chosen(srcRows, srcPitch, runRows, dstRows, dstPitch, width, height);
}

} // namespace PixelBlend
} // namespace Engine
