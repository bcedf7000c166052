// Only the functions marked for AVX2 are built with its instructions: the rest of the file, and
// the choice made in WideBilinearSamples, run on any x86 processor.
#include "engine/raster/BilinearSamples.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define BRAKKEN_WIDE_SAMPLES 1
#include <immintrin.h>
#define BRAKKEN_AVX2 __attribute__((target("avx2")))
#endif

namespace Engine::Raster {

#if defined(BRAKKEN_WIDE_SAMPLES)
namespace {

BRAKKEN_AVX2 uint32_t TexelAt(const TexelSource& source, uint32_t column, uint32_t row)
{
    return (column < source.width && row < source.height) ? source.bits[row * source.width + column] : 0;
}

// Eight samples at a time, with the arithmetic of FetchBilinear4 in each half of the registers.
BRAKKEN_AVX2 void Samples(const TexelSource& source, int32_t u, int32_t v, int32_t du, int32_t dv, int n, uint32_t* out)
{
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i us = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(steps, _mm256_set1_epi32(du)));
    __m256i vs = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(steps, _mm256_set1_epi32(dv)));
    const __m256i du8 = _mm256_set1_epi32(static_cast<int32_t>(8u * static_cast<uint32_t>(du)));
    const __m256i dv8 = _mm256_set1_epi32(static_cast<int32_t>(8u * static_cast<uint32_t>(dv)));
    const bool squares = source.width > 1 && source.height > 1;
    const __m256i sign = _mm256_set1_epi32(INT32_MIN);
    const __m256i lastColumn = _mm256_set1_epi32(static_cast<int32_t>((source.width - 2) ^ 0x80000000u));
    const __m256i lastRow = _mm256_set1_epi32(static_cast<int32_t>((source.height - 2) ^ 0x80000000u));
    const __m256i width = _mm256_set1_epi32(static_cast<int32_t>(source.width));
    const __m256i low = _mm256_set1_epi32(0xFFFF), one = _mm256_set1_epi32(1), whole = _mm256_set1_epi32(0x10000);
    const __m256i zero = _mm256_setzero_si256(), colours = _mm256_set1_epi32(0x00FFFFFF);
    // The squares some samples ahead are asked for while these are worked on (see ShadeSpan).
    constexpr uint32_t kAhead = 48;
    uint32_t uAhead = static_cast<uint32_t>(u) + kAhead * static_cast<uint32_t>(du);
    uint32_t vAhead = static_cast<uint32_t>(v) + kAhead * static_cast<uint32_t>(dv);
    for (int i = 0; i < n; i += 8) {
        PrefetchSquare(source, uAhead, vAhead);
        PrefetchSquare(source, uAhead + 4u * static_cast<uint32_t>(du), vAhead + 4u * static_cast<uint32_t>(dv));
        uAhead += 8u * static_cast<uint32_t>(du);
        vAhead += 8u * static_cast<uint32_t>(dv);
        const __m256i columns = _mm256_srai_epi32(us, 16), rows = _mm256_srai_epi32(vs, 16);
        __m256i texels[4]; // texel k (00, 10, 01, 11) of the eight lanes
        const bool inside = squares
            && _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpgt_epi32(_mm256_xor_si256(columns, sign), lastColumn),
                   _mm256_cmpgt_epi32(_mm256_xor_si256(rows, sign), lastRow)))
                == 0;
        if (inside) {
            alignas(32) int32_t offsets[8];
            _mm256_store_si256(
                reinterpret_cast<__m256i*>(offsets), _mm256_add_epi32(_mm256_mullo_epi32(rows, width), columns));
            __m128i halves[2][4];
#pragma GCC unroll 2
            for (int h = 0; h < 2; ++h) {
                const uint32_t* at[4];
#pragma GCC unroll 4
                for (int j = 0; j < 4; ++j)
                    at[j] = source.bits + static_cast<uint32_t>(offsets[4 * h + j]);
                LoadSquares(at, source.width, halves[h]);
            }
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k)
                texels[k] = _mm256_set_m128i(halves[1][k], halves[0][k]);
        } else {
            alignas(32) int32_t columnAt[8], rowAt[8];
            alignas(32) uint32_t values[4][8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(columnAt), columns);
            _mm256_store_si256(reinterpret_cast<__m256i*>(rowAt), rows);
            for (int j = 0; j < 8; ++j) {
                const uint32_t column = static_cast<uint32_t>(columnAt[j]), row = static_cast<uint32_t>(rowAt[j]);
                values[0][j] = TexelAt(source, column, row);
                values[1][j] = TexelAt(source, column + 1, row);
                values[2][j] = TexelAt(source, column, row + 1);
                values[3][j] = TexelAt(source, column + 1, row + 1);
            }
            for (int k = 0; k < 4; ++k)
                texels[k] = _mm256_load_si256(reinterpret_cast<const __m256i*>(values[k]));
        }
        const __m256i fx = _mm256_or_si256(_mm256_and_si256(us, low), one);
        const __m256i fy = _mm256_or_si256(_mm256_and_si256(vs, low), one);
        const __m256i gx = _mm256_sub_epi32(whole, fx), gy = _mm256_sub_epi32(whole, fy);
        const __m256i weights[4] = {_mm256_mulhi_epu16(gx, gy), _mm256_mulhi_epu16(fx, gy), _mm256_mulhi_epu16(gx, fy),
            _mm256_mulhi_epu16(fx, fy)};
        __m256i alpha = zero, sumLow = zero, sumHigh = zero;
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            const __m256i t = texels[k];
            const __m256i a = _mm256_mulhi_epu16(weights[k], _mm256_srli_epi32(t, 24));
            alpha = _mm256_add_epi32(alpha, a);
            const __m256i pairs = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
            sumLow = _mm256_add_epi16(
                sumLow, _mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), _mm256_unpacklo_epi32(pairs, pairs)));
            sumHigh = _mm256_add_epi16(
                sumHigh, _mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), _mm256_unpackhi_epi32(pairs, pairs)));
        }
        const __m256i channels = _mm256_packus_epi16(_mm256_srli_epi16(sumLow, 8), _mm256_srli_epi16(sumHigh, 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
            _mm256_or_si256(_mm256_and_si256(channels, colours), _mm256_slli_epi32(alpha, 24)));
        us = _mm256_add_epi32(us, du8);
        vs = _mm256_add_epi32(vs, dv8);
    }
}

} // namespace
#endif

BilinearSamplesFunction WideBilinearSamples()
{
#if defined(BRAKKEN_WIDE_SAMPLES)
    static const BilinearSamplesFunction chosen = __builtin_cpu_supports("avx2") ? &Samples : nullptr;
    return chosen;
#else
    return nullptr;
#endif
}

} // namespace Engine::Raster
