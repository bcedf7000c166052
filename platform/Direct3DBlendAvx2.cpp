// Only the functions marked for AVX2 are built with its instructions: the rest of the file, and
// the choice made in WideAlphaInvAlphaTexels, run on any x86 processor.
#include "platform/Direct3DBlendWide.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define BRAKKEN_WIDE_BLEND 1
#include <immintrin.h>
#define BRAKKEN_AVX2 __attribute__((target("avx2")))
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
