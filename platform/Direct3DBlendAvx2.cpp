// Only the functions marked for AVX2 are built with its instructions: the rest of the file, and
// the choice made in WideAlphaInvAlphaTexels, run on any x86 processor.
#include "platform/Direct3DBlendWide.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define BRAKKEN_WIDE_BLEND 1
#include <immintrin.h>
#define BRAKKEN_AVX2 __attribute__((target("avx2")))
#endif

namespace platform::dd {

#if defined(BRAKKEN_WIDE_BLEND)
namespace {

// (s * a + d * (255 - a) + 127) / 255 for the channels in the 16-bit lanes, each pixel's alpha
// spread over its four lanes; every sum stays below 65408, as in the one-pixel form.
BRAKKEN_AVX2 inline __m256i BlendChannels(__m256i s, __m256i d, __m256i a)
{
    const __m256i x = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a))),
        _mm256_set1_epi16(127));
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

// AlphaInvAlpha of eight sources over eight pixels, the spare bytes cleared.
BRAKKEN_AVX2 inline __m256i BlendEight(__m256i s, __m256i d)
{
    const __m256i zero = _mm256_setzero_si256();
    // Each pixel's alpha byte copied into the four 16-bit lanes of its channels.
    const __m256i lowAlpha = _mm256_setr_epi8(
        3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i highAlpha = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1,
        11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    const __m256i low
        = BlendChannels(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), _mm256_shuffle_epi8(s, lowAlpha));
    const __m256i high = BlendChannels(
        _mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), _mm256_shuffle_epi8(s, highAlpha));
    return _mm256_and_si256(_mm256_packus_epi16(low, high), _mm256_set1_epi32(static_cast<int>(blend::kRgb)));
}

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

} // namespace
#endif

blend::TexelsRow WideAlphaInvAlphaTexels()
{
#if defined(BRAKKEN_WIDE_BLEND)
    static const blend::TexelsRow chosen = __builtin_cpu_supports("avx2") ? &Texels : nullptr;
    return chosen;
#else
    return nullptr;
#endif
}

} // namespace platform::dd
