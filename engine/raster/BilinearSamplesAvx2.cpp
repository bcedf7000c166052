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
// The lanes from `valid` on (a span's last, partial eight) take the first lane's place, so that
// a span inside the texture stays inside.
[[gnu::always_inline]] BRAKKEN_AVX2 inline __m256i EightSamples(
    const TexelSource& source, __m256i us, __m256i vs, __m256i valid)
{
    const __m256i sign = _mm256_set1_epi32(INT32_MIN);
    const __m256i lastColumn = _mm256_set1_epi32(static_cast<int32_t>((source.width - 2) ^ 0x80000000u));
    const __m256i lastRow = _mm256_set1_epi32(static_cast<int32_t>((source.height - 2) ^ 0x80000000u));
    const __m256i low = _mm256_set1_epi32(0xFFFF), one = _mm256_set1_epi32(1), whole = _mm256_set1_epi32(0x10000);
    const __m256i zero = _mm256_setzero_si256(), colours = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i first = _mm256_permutevar8x32_epi32(us, zero), firstV = _mm256_permutevar8x32_epi32(vs, zero);
    us = _mm256_blendv_epi8(first, us, valid);
    vs = _mm256_blendv_epi8(firstV, vs, valid);
    const __m256i columns = _mm256_srai_epi32(us, 16), rows = _mm256_srai_epi32(vs, 16);
    __m256i texels[4]; // texel k (00, 10, 01, 11) of the eight lanes
    const bool inside = source.width > 1 && source.height > 1
        && _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpgt_epi32(_mm256_xor_si256(columns, sign), lastColumn),
               _mm256_cmpgt_epi32(_mm256_xor_si256(rows, sign), lastRow)))
            == 0;
    if (inside) {
        alignas(32) int32_t offsets[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(offsets),
            _mm256_add_epi32(_mm256_mullo_epi32(rows, _mm256_set1_epi32(static_cast<int32_t>(source.width))), columns));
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
    const __m256i weights[4] = {
        _mm256_mulhi_epu16(gx, gy), _mm256_mulhi_epu16(fx, gy), _mm256_mulhi_epu16(gx, fy), _mm256_mulhi_epu16(fx, fy)};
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
    return _mm256_or_si256(_mm256_and_si256(channels, colours), _mm256_slli_epi32(alpha, 24));
}

BRAKKEN_AVX2 void List(const TexelSource& source, const int32_t* u, const int32_t* v, int n, uint32_t* out)
{
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // The squares some samples ahead are asked for while these are worked on.
    constexpr int kAhead = 48;
    for (int i = 0; i < n; i += 8) {
        if (i + kAhead + 4 < n) {
            PrefetchSquare(source, static_cast<uint32_t>(u[i + kAhead]), static_cast<uint32_t>(v[i + kAhead]));
            PrefetchSquare(source, static_cast<uint32_t>(u[i + kAhead + 4]), static_cast<uint32_t>(v[i + kAhead + 4]));
        }
        const __m256i valid = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), steps);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
            EightSamples(source, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(u + i)),
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + i)), valid));
    }
}

} // namespace
#endif

BilinearListFunction WideBilinearList()
{
#if defined(BRAKKEN_WIDE_SAMPLES)
    static const BilinearListFunction chosen = __builtin_cpu_supports("avx2") ? &List : nullptr;
    return chosen;
#else
    return nullptr;
#endif
}

} // namespace Engine::Raster
