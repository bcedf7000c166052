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

// The two texels side by side at each of four places `below` texels past the offsets a, b, c
// and d, a pair to each 64-bit lane. Broadcast and blended in, not inserted: the loads take no
// turn on the processor's shuffle port, which the samples' arithmetic leaves free.
[[gnu::always_inline]] BRAKKEN_AVX2 inline __m256i Pair(const uint32_t* at)
{
    return _mm256_broadcastq_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)));
}

[[gnu::always_inline]] BRAKKEN_AVX2 inline __m256i Pairs(
    const uint32_t* bits, const int32_t* offsets, int a, int b, int c, int d, uint32_t below)
{
    // (Written out without lambdas, which would not be built for AVX2.)
    const uint32_t* from = bits + below;
    __m256i pairs = _mm256_castsi128_si256(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + static_cast<uint32_t>(offsets[a]))));
    pairs = _mm256_blend_epi32(pairs, Pair(from + static_cast<uint32_t>(offsets[b])), 0x0C);
    pairs = _mm256_blend_epi32(pairs, Pair(from + static_cast<uint32_t>(offsets[c])), 0x30);
    return _mm256_blend_epi32(pairs, Pair(from + static_cast<uint32_t>(offsets[d])), 0xC0);
}

// The weighed sums of the texels in `pairs` (two texels of a sample side by side), each texel's
// area `weights` in its own lane: the weighed alpha of each lane added into alpha, its red and
// blue times that into redBlue (blue in the low half of the lane, red in the high), its green
// times that into green. Every product and every sum of a sample's four fits 16 bits.
[[gnu::always_inline]] BRAKKEN_AVX2 inline void Weigh(
    __m256i pairs, __m256i weights, __m256i& alpha, __m256i& redBlue, __m256i& green)
{
    const __m256i a = _mm256_mulhi_epu16(weights, _mm256_srli_epi32(pairs, 24));
    alpha = _mm256_add_epi32(alpha, a);
    redBlue = _mm256_add_epi16(redBlue,
        _mm256_mullo_epi16(
            _mm256_and_si256(pairs, _mm256_set1_epi32(0x00FF00FF)), _mm256_or_si256(a, _mm256_slli_epi32(a, 16))));
    // Shifted by 8 in each half, the low half is the green and the high half the texel's alpha,
    // which times the weighed alpha's zero high half drops out.
    green = _mm256_add_epi16(green, _mm256_mullo_epi16(_mm256_srli_epi16(pairs, 8), a));
}

// The samples of the sums of two lanes each (one sample's pair of lanes), in the low lane of
// each pair.
[[gnu::always_inline]] BRAKKEN_AVX2 inline __m256i Samples(__m256i alpha, __m256i redBlue, __m256i green)
{
    alpha = _mm256_add_epi32(alpha, _mm256_srli_epi64(alpha, 32));
    redBlue = _mm256_add_epi16(redBlue, _mm256_srli_epi64(redBlue, 32));
    green = _mm256_add_epi16(green, _mm256_srli_epi64(green, 32));
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(redBlue, 8), _mm256_set1_epi32(0x00FF00FF)),
            _mm256_and_si256(green, _mm256_set1_epi32(0xFF00))),
        _mm256_slli_epi32(alpha, 24));
}

// Eight samples at a time, with the results of FetchBilinear. The two texels of a texel row under
// a sample are worked on side by side in a pair of lanes, samples 0, 1, 4 and 5 in one register
// and 2, 3, 6 and 7 in another (as the weights come out of interleaving), and only the end puts
// the eight in order: the texels need not be taken apart, nor the colours spread to 16-bit lanes.
// Where Partial, the lanes from `valid` on (a span's last, partial eight) take the first lane's
// place, so that a span inside the texture stays inside.
template <bool Partial>
[[gnu::always_inline]] BRAKKEN_AVX2 inline __m256i EightSamples(
    const TexelSource& source, __m256i us, __m256i vs, __m256i valid)
{
    const __m256i sign = _mm256_set1_epi32(INT32_MIN);
    const __m256i lastColumn = _mm256_set1_epi32(static_cast<int32_t>((source.width - 2) ^ 0x80000000u));
    const __m256i lastRow = _mm256_set1_epi32(static_cast<int32_t>((source.height - 2) ^ 0x80000000u));
    const __m256i low = _mm256_set1_epi32(0xFFFF), one = _mm256_set1_epi32(1), whole = _mm256_set1_epi32(0x10000);
    const __m256i zero = _mm256_setzero_si256();
    if constexpr (Partial) {
        us = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(us, zero), us, valid);
        vs = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(vs, zero), vs, valid);
    }
    const __m256i columns = _mm256_srai_epi32(us, 16), rows = _mm256_srai_epi32(vs, 16);
    // The upper and the lower pairs of samples 0, 1, 4, 5 (A) and 2, 3, 6, 7 (B).
    __m256i upperA, upperB, lowerA, lowerB;
    const bool inside = source.width > 1 && source.height > 1
        && _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpgt_epi32(_mm256_xor_si256(columns, sign), lastColumn),
               _mm256_cmpgt_epi32(_mm256_xor_si256(rows, sign), lastRow)))
            == 0;
    if (inside) {
        alignas(32) int32_t offsets[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(offsets),
            _mm256_add_epi32(_mm256_mullo_epi32(rows, _mm256_set1_epi32(static_cast<int32_t>(source.width))), columns));
        upperA = Pairs(source.bits, offsets, 0, 1, 4, 5, 0);
        upperB = Pairs(source.bits, offsets, 2, 3, 6, 7, 0);
        lowerA = Pairs(source.bits, offsets, 0, 1, 4, 5, source.width);
        lowerB = Pairs(source.bits, offsets, 2, 3, 6, 7, source.width);
    } else {
        alignas(32) int32_t columnAt[8], rowAt[8];
        alignas(32) uint32_t values[4][8]; // upper A, upper B, lower A, lower B
        _mm256_store_si256(reinterpret_cast<__m256i*>(columnAt), columns);
        _mm256_store_si256(reinterpret_cast<__m256i*>(rowAt), rows);
        constexpr int kPlace[8] = {0, 1, 4, 5, 2, 3, 6, 7}; // sample j's pair: register j / 4, pair j % 4
        for (int j = 0; j < 8; ++j) {
            const int sample = kPlace[j];
            const uint32_t column = static_cast<uint32_t>(columnAt[sample]), row = static_cast<uint32_t>(rowAt[sample]);
            uint32_t* upper = &values[j / 4][2 * (j % 4)];
            uint32_t* lower = &values[2 + j / 4][2 * (j % 4)];
            upper[0] = TexelAt(source, column, row);
            upper[1] = TexelAt(source, column + 1, row);
            lower[0] = TexelAt(source, column, row + 1);
            lower[1] = TexelAt(source, column + 1, row + 1);
        }
        upperA = _mm256_load_si256(reinterpret_cast<const __m256i*>(values[0]));
        upperB = _mm256_load_si256(reinterpret_cast<const __m256i*>(values[1]));
        lowerA = _mm256_load_si256(reinterpret_cast<const __m256i*>(values[2]));
        lowerB = _mm256_load_si256(reinterpret_cast<const __m256i*>(values[3]));
    }
    const __m256i fx = _mm256_or_si256(_mm256_and_si256(us, low), one);
    const __m256i fy = _mm256_or_si256(_mm256_and_si256(vs, low), one);
    const __m256i gx = _mm256_sub_epi32(whole, fx), gy = _mm256_sub_epi32(whole, fy);
    const __m256i w00 = _mm256_mulhi_epu16(gx, gy), w10 = _mm256_mulhi_epu16(fx, gy);
    const __m256i w01 = _mm256_mulhi_epu16(gx, fy), w11 = _mm256_mulhi_epu16(fx, fy);
    __m256i alphaA = zero, redBlueA = zero, greenA = zero, alphaB = zero, redBlueB = zero, greenB = zero;
    Weigh(upperA, _mm256_unpacklo_epi32(w00, w10), alphaA, redBlueA, greenA);
    Weigh(lowerA, _mm256_unpacklo_epi32(w01, w11), alphaA, redBlueA, greenA);
    Weigh(upperB, _mm256_unpackhi_epi32(w00, w10), alphaB, redBlueB, greenB);
    Weigh(lowerB, _mm256_unpackhi_epi32(w01, w11), alphaB, redBlueB, greenB);
    // Samples 0 1 (A), 2 3 (B) in the low half, 4 5, 6 7 in the high one.
    return _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(Samples(alphaA, redBlueA, greenA)),
        _mm256_castsi256_ps(Samples(alphaB, redBlueB, greenB)), _MM_SHUFFLE(2, 0, 2, 0)));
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
        const __m256i us = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(u + i));
        const __m256i vs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + i));
        const __m256i samples = n - i >= 8
            ? EightSamples<false>(source, us, vs, steps)
            : EightSamples<true>(source, us, vs, _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), steps));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), samples);
    }
}

BRAKKEN_AVX2 bool Span(
    const TexelSource& source, int32_t u, int32_t v, int32_t du, int32_t dv, int n, uint32_t* pixels, uint32_t* samples)
{
    const uint32_t su = static_cast<uint32_t>(du), sv = static_cast<uint32_t>(dv);
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i us = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(steps, _mm256_set1_epi32(du)));
    __m256i vs = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(steps, _mm256_set1_epi32(dv)));
    const __m256i du8 = _mm256_set1_epi32(static_cast<int32_t>(8u * su));
    const __m256i dv8 = _mm256_set1_epi32(static_cast<int32_t>(8u * sv));
    const __m256i opaqueFrom = _mm256_set1_epi32(239), colours = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u));
    // The squares some samples ahead are asked for while these are worked on.
    constexpr uint32_t kAhead = 48;
    uint32_t uAhead = static_cast<uint32_t>(u) + kAhead * su, vAhead = static_cast<uint32_t>(v) + kAhead * sv;
    bool written = true;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        PrefetchSquare(source, uAhead, vAhead);
        PrefetchSquare(source, uAhead + 4u * su, vAhead + 4u * sv);
        uAhead += 8u * su;
        vAhead += 8u * sv;
        const __m256i t = EightSamples<false>(source, us, vs, steps);
        us = _mm256_add_epi32(us, du8);
        vs = _mm256_add_epi32(vs, dv8);
        if (_mm256_movemask_epi8(_mm256_cmpgt_epi32(_mm256_srli_epi32(t, 24), opaqueFrom)) == -1) {
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(pixels + i), _mm256_or_si256(_mm256_and_si256(t, colours), opaque));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(samples + i), _mm256_setzero_si256());
        } else {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(samples + i), t);
            written = false;
        }
    }
    if (i < n) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(samples + i),
            EightSamples<true>(source, us, vs, _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), steps)));
        written = false;
    }
    return written;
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

BilinearSpanFunction WideBilinearSpan()
{
#if defined(BRAKKEN_WIDE_SAMPLES)
    static const BilinearSpanFunction chosen = __builtin_cpu_supports("avx2") ? &Span : nullptr;
    return chosen;
#else
    return nullptr;
#endif
}

} // namespace Engine::Raster
