// Only the functions marked for AVX2 or AVX-512 are built with their instructions: the rest of the
// file, and the choice made in WideAlphaInvAlphaTexels, run on any x86 processor.
#include "platform/Direct3DBlendWide.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define BRAKKEN_WIDE_BLEND 1
#include <immintrin.h>
#define BRAKKEN_AVX2 __attribute__((target("avx2")))
#define BRAKKEN_BLEND_AVX512 __attribute__((target("avx2,avx512f,avx512bw")))
#include "platform/Direct3DBlendEight.h"
#endif

namespace platform::dd {

#if defined(BRAKKEN_WIDE_BLEND)
namespace {

using avx2::BlendEight;

BRAKKEN_AVX2 void Texels(uint32_t* __restrict to, const uint32_t* __restrict from, int count)
{
    const __m256i rgb = _mm256_set1_epi32(static_cast<int>(blend::kRgb));
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + k));
        __m256i* out = reinterpret_cast<__m256i*>(to + k);
        const __m256i alpha = _mm256_and_si256(s, opaque);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, opaque)) == -1)
            _mm256_storeu_si256(out, _mm256_and_si256(s, rgb));
        else if (!_mm256_testz_si256(s, opaque))
            _mm256_storeu_si256(out, BlendEight(s, _mm256_loadu_si256(out)));
    }
    // The last few are blended, whatever their alphas, as the one-pixel form does.
    if (k + 4 <= count) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
        __m128i* out = reinterpret_cast<__m128i*>(to + k);
        _mm_storeu_si128(out,
            _mm256_castsi256_si128(
                BlendEight(_mm256_castsi128_si256(s), _mm256_castsi128_si256(_mm_loadu_si128(out)))));
        k += 4;
    }
    for (; k < count; ++k)
        to[k] = blend::AlphaInvAlpha(from[k], to[k]);
}

// BlendChannels in the 16-bit lanes of AVX-512 registers.
BRAKKEN_BLEND_AVX512 inline __m512i BlendChannels16(__m512i s, __m512i d, __m512i a)
{
    const __m512i x1 = _mm512_add_epi16(
        _mm512_add_epi16(_mm512_mullo_epi16(s, a), _mm512_mullo_epi16(d, _mm512_sub_epi16(_mm512_set1_epi16(255), a))),
        _mm512_set1_epi16(128));
    return _mm512_mulhi_epu16(x1, _mm512_set1_epi16(257));
}

// BlendEight for sixteen pixels: the same lanes in each 128-bit part.
BRAKKEN_BLEND_AVX512 inline __m512i BlendSixteen(__m512i s, __m512i d)
{
    const __m512i zero = _mm512_setzero_si512();
    // Each pixel's alpha byte copied into the four 16-bit lanes of its channels (the indices of
    // BlendEight's shuffles, 0xFF clearing a lane's high byte), in each 128-bit part.
    const __m512i lowAlpha = _mm512_setr4_epi32(static_cast<int>(0xFF03FF03u), static_cast<int>(0xFF03FF03u),
        static_cast<int>(0xFF07FF07u), static_cast<int>(0xFF07FF07u));
    const __m512i highAlpha = _mm512_setr4_epi32(static_cast<int>(0xFF0BFF0Bu), static_cast<int>(0xFF0BFF0Bu),
        static_cast<int>(0xFF0FFF0Fu), static_cast<int>(0xFF0FFF0Fu));
    const __m512i low = BlendChannels16(
        _mm512_unpacklo_epi8(s, zero), _mm512_unpacklo_epi8(d, zero), _mm512_shuffle_epi8(s, lowAlpha));
    const __m512i high = BlendChannels16(
        _mm512_unpackhi_epi8(s, zero), _mm512_unpackhi_epi8(d, zero), _mm512_shuffle_epi8(s, highAlpha));
    return _mm512_and_si512(_mm512_packus_epi16(low, high), _mm512_set1_epi32(static_cast<int>(blend::kRgb)));
}

// The AVX2 form's pixels sixteen at a time: its blocks of eight, two a step (a block wholly clear
// is left out of the store by its mask, keeping its spare bytes; one wholly opaque comes out of
// the blend copied, as s * 255 / 255 is s), and its last pixels after the last whole block
// blended whatever their alphas, in one masked step.
BRAKKEN_BLEND_AVX512 void TexelsSixteen(uint32_t* __restrict to, const uint32_t* __restrict from, int count)
{
    const __m512i rgb = _mm512_set1_epi32(static_cast<int>(blend::kRgb));
    const __m512i opaque = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    int k = 0;
    for (; k + 16 <= count; k += 16) {
        const __m512i s = _mm512_loadu_si512(from + k);
        if (_mm512_cmpeq_epi32_mask(_mm512_and_si512(s, opaque), opaque) == 0xFFFF) {
            _mm512_storeu_si512(to + k, _mm512_and_si512(s, rgb));
            continue;
        }
        const __mmask16 shown = _mm512_test_epi32_mask(s, opaque);
        const __mmask16 store
            = static_cast<__mmask16>(((shown & 0x00FFu) ? 0x00FFu : 0u) | ((shown & 0xFF00u) ? 0xFF00u : 0u));
        if (store != 0)
            _mm512_mask_storeu_epi32(to + k, store, BlendSixteen(s, _mm512_maskz_loadu_epi32(store, to + k)));
    }
    const int rest = count - k;
    if (rest == 0)
        return;
    const __mmask16 lanes = static_cast<__mmask16>((1u << rest) - 1u);
    const __m512i s = _mm512_maskz_loadu_epi32(lanes, from + k);
    __mmask16 store = lanes;
    if (rest >= 8 && _mm512_mask_test_epi32_mask(0x00FF, s, opaque) == 0)
        store = static_cast<__mmask16>(store & 0xFF00u);
    _mm512_mask_storeu_epi32(to + k, store, BlendSixteen(s, _mm512_maskz_loadu_epi32(store, to + k)));
}

} // namespace
#endif

blend::TexelsRow WideAlphaInvAlphaTexels()
{
#if defined(BRAKKEN_WIDE_BLEND)
    static const blend::TexelsRow chosen = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
        ? &TexelsSixteen
        : __builtin_cpu_supports("avx2") ? &Texels
                                         : nullptr;
    return chosen;
#else
    return nullptr;
#endif
}

} // namespace platform::dd
