#pragma once
// AlphaInvAlpha of eight 32-bit pixels in AVX2 registers: the same pixels as blend::AlphaInvAlpha,
// for the device's wide blend and its rows sampled and blended in one pass. Included only where
// BRAKKEN_AVX2 marks functions to be built with AVX2 on an x86 processor.
#include "platform/Direct3DBlend.h"

#include <immintrin.h>

namespace platform::dd::avx2 {

// (s * a + d * (255 - a) + 127) / 255 for the channels in the 16-bit lanes, each pixel's alpha
// spread over its four lanes; every sum stays below 65408, as in the one-pixel form, and x / 255
// for each x below 65535 is ((x + 1) * 257) >> 16: one multiply where the one-pixel form's shifts
// and adds take four steps.
BRAKKEN_AVX2 inline __m256i BlendChannels(__m256i s, __m256i d, __m256i a)
{
    const __m256i x1 = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a))),
        _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(x1, _mm256_set1_epi16(257));
}

// Eight sources over eight pixels under their alphas, the spare bytes cleared.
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

} // namespace platform::dd::avx2
