#pragma once

#include "engine/raster/SoftwareTriangleRecords.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Texel fetches of the textured fillers. A texel outside the texture reads as 0
// (transparent black); a column outside the texture never wraps into the
// neighbouring row.
namespace Engine::Raster {

struct TexelSource {
    const uint32_t* bits = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;

    static TexelSource From(const SoftwareTriangleTexture* texture)
    {
        TexelSource source;
        if (texture && texture->bits && texture->width > 0) {
            source.bits = texture->bits;
            source.width = static_cast<uint32_t>(texture->width);
            source.height = texture->size / source.width;
        }
        return source;
    }

    uint32_t At(uint32_t column, uint32_t row) const
    {
        return (column < width && row < height) ? bits[row * width + column] : 0;
    }

    // At for a texel known to lie inside.
    uint32_t Inside(uint32_t column, uint32_t row) const { return bits[size_t(row) * width + column]; }
};

// The texel under (u, v), coordinates in 16.16 texels; negative coordinates come
// out as columns or rows of 0x8000 and more, so outside.
template <bool Inside = false>
inline uint32_t FetchNearest(const TexelSource& source, int32_t u, int32_t v)
{
    if constexpr (Inside)
        return source.Inside(static_cast<uint32_t>(u) >> 16, static_cast<uint32_t>(v) >> 16);
    return source.At(static_cast<uint32_t>(u) >> 16, static_cast<uint32_t>(v) >> 16);
}

// The bilinear sample at (u, v), already moved half a texel up and left. Each of
// the four texels weighs by its share of the area times its alpha, so the colour
// comes out premultiplied by the sample's alpha (the sum of the weights, at most
// 255) and is not renormalised: it darkens toward translucent texels and toward
// the outside of the texture.
template <bool Inside = false>
inline uint32_t FetchBilinear(const TexelSource& source, int32_t u, int32_t v)
{
    const int32_t column = u >> 16;
    const int32_t row = v >> 16;
    const uint32_t fx = (static_cast<uint32_t>(u) & 0xFFFF) | 1;
    const uint32_t fy = (static_cast<uint32_t>(v) & 0xFFFF) | 1;
    auto at = [&source](uint32_t c, uint32_t r) { return Inside ? source.Inside(c, r) : source.At(c, r); };
    const uint32_t t00 = at(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
    const uint32_t t10 = at(static_cast<uint32_t>(column) + 1, static_cast<uint32_t>(row));
    const uint32_t t01 = at(static_cast<uint32_t>(column), static_cast<uint32_t>(row) + 1);
    const uint32_t t11 = at(static_cast<uint32_t>(column) + 1, static_cast<uint32_t>(row) + 1);
    const uint32_t w00 = ((0x10000 - fx) * (0x10000 - fy)) >> 16;
    const uint32_t w10 = (fx * (0x10000 - fy)) >> 16;
    const uint32_t w01 = ((0x10000 - fx) * fy) >> 16;
    const uint32_t w11 = (fx * fy) >> 16;
    const uint32_t a00 = (w00 * (t00 >> 24)) >> 16;
    const uint32_t a10 = (w10 * (t10 >> 24)) >> 16;
    const uint32_t a01 = (w01 * (t01 >> 24)) >> 16;
    const uint32_t a11 = (w11 * (t11 >> 24)) >> 16;
    auto channel = [&](int shift) {
        return (((t00 >> shift) & 0xFF) * a00 + ((t10 >> shift) & 0xFF) * a10 + ((t01 >> shift) & 0xFF) * a01
                   + ((t11 >> shift) & 0xFF) * a11)
            >> 8;
    };
    const uint32_t alpha = a00 + a10 + a01 + a11;
    return (alpha << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

// Asks for the square of texels under (u, v) (16.16) ahead of its use: a span crosses the
// texture's rows at a slant, and the row under each sample is a new line to the cache.
[[gnu::always_inline]] inline void PrefetchSquare(const TexelSource& source, uint32_t u, uint32_t v)
{
    const uint32_t column = static_cast<uint32_t>(static_cast<int32_t>(u) >> 16);
    const uint32_t row = static_cast<uint32_t>(static_cast<int32_t>(v) >> 16);
    if (column < source.width && row + 1 < source.height) {
        const uint32_t* at = source.bits + row * source.width + column;
        __builtin_prefetch(at);
        __builtin_prefetch(at + source.width);
    }
}

#if defined(__SSE2__)
// The four texels of four squares that lie inside the texture, from their top-left texels at[i]
// in rows of `width`: each square read as two pairs of neighbours, texel k (00, 10, 01, 11) of
// the four squares into texels[k]. (Written out without lambdas: the AVX2 samples inline it too
// and must share no out-of-line code with the other files.)
[[gnu::always_inline]] inline void LoadSquares(const uint32_t* const* at, uint32_t width, __m128i* texels)
{
    const __m128 upper01 = _mm_castsi128_ps(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at[0])),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at[1]))));
    const __m128 upper23 = _mm_castsi128_ps(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at[2])),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at[3]))));
    const __m128 lower01
        = _mm_castsi128_ps(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at[0] + width)),
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at[1] + width))));
    const __m128 lower23
        = _mm_castsi128_ps(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at[2] + width)),
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at[3] + width))));
    // Lanes (left, right) of squares 0 and 1, then 2 and 3: the lefts are the even lanes.
    texels[0] = _mm_castps_si128(_mm_shuffle_ps(upper01, upper23, _MM_SHUFFLE(2, 0, 2, 0)));
    texels[1] = _mm_castps_si128(_mm_shuffle_ps(upper01, upper23, _MM_SHUFFLE(3, 1, 3, 1)));
    texels[2] = _mm_castps_si128(_mm_shuffle_ps(lower01, lower23, _MM_SHUFFLE(2, 0, 2, 0)));
    texels[3] = _mm_castps_si128(_mm_shuffle_ps(lower01, lower23, _MM_SHUFFLE(3, 1, 3, 1)));
}

// FetchBilinear of four (u, v) at once, one a 32-bit lane, with exactly its results, the texels'
// columns and rows (u and v shifted down by 16) given apart too: every weight and every product
// fits a 16-bit lane (the weights below 0x10000 because the fractions are odd, a sum of colour
// times weighed alpha at most 255 x 255 because the weighed alphas add up to at most 255).
[[gnu::always_inline]] inline __m128i FetchBilinear4(
    const TexelSource& source, __m128i u, __m128i v, const int32_t* columns, const int32_t* rows)
{
    const __m128i columnLanes = _mm_srai_epi32(u, 16), rowLanes = _mm_srai_epi32(v, 16);
    // Every square of four texels inside: column below width - 1 and row below height - 1 in
    // every lane, compared unsigned (a negative coordinate is far outside).
    bool inside = source.width > 1 && source.height > 1;
    if (inside) {
        const __m128i sign = _mm_set1_epi32(INT32_MIN);
        const __m128i lastColumn = _mm_set1_epi32(static_cast<int32_t>((source.width - 2) ^ 0x80000000u));
        const __m128i lastRow = _mm_set1_epi32(static_cast<int32_t>((source.height - 2) ^ 0x80000000u));
        const __m128i beyond = _mm_or_si128(_mm_cmpgt_epi32(_mm_xor_si128(columnLanes, sign), lastColumn),
            _mm_cmpgt_epi32(_mm_xor_si128(rowLanes, sign), lastRow));
        inside = _mm_movemask_epi8(beyond) == 0;
    }
    __m128i texels[4]; // texel k (00, 10, 01, 11) of the four lanes
    if (inside) {
        // Without the tests.
        const uint32_t* at[4];
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i)
            at[i] = source.bits + static_cast<uint32_t>(rows[i]) * source.width + static_cast<uint32_t>(columns[i]);
        LoadSquares(at, source.width, texels);
    } else {
        alignas(16) uint32_t values[4][4];
        for (int i = 0; i < 4; ++i) {
            const uint32_t column = static_cast<uint32_t>(columns[i]), row = static_cast<uint32_t>(rows[i]);
            values[0][i] = source.At(column, row);
            values[1][i] = source.At(column + 1, row);
            values[2][i] = source.At(column, row + 1);
            values[3][i] = source.At(column + 1, row + 1);
        }
        for (int k = 0; k < 4; ++k)
            texels[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(values[k]));
    }
    const __m128i low = _mm_set1_epi32(0xFFFF), one = _mm_set1_epi32(1), whole = _mm_set1_epi32(0x10000);
    const __m128i fx = _mm_or_si128(_mm_and_si128(u, low), one), fy = _mm_or_si128(_mm_and_si128(v, low), one);
    const __m128i gx = _mm_sub_epi32(whole, fx), gy = _mm_sub_epi32(whole, fy);
    // In 32-bit lanes of values below 0x10000 the high halves are 0: mulhi of the low halves is
    // (a x b) >> 16 of the whole lanes.
    const __m128i weights[4]
        = {_mm_mulhi_epu16(gx, gy), _mm_mulhi_epu16(fx, gy), _mm_mulhi_epu16(gx, fy), _mm_mulhi_epu16(fx, fy)};
    const __m128i zero = _mm_setzero_si128();
    __m128i alpha = zero, sumLow = zero, sumHigh = zero;
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        const __m128i t = texels[k];
        const __m128i a = _mm_mulhi_epu16(weights[k], _mm_srli_epi32(t, 24));
        alpha = _mm_add_epi32(alpha, a);
        // Each lane's weighed alpha in the four 16-bit lanes of its pixel.
        const __m128i pairs = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        sumLow = _mm_add_epi16(sumLow, _mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi32(pairs, pairs)));
        sumHigh = _mm_add_epi16(sumHigh, _mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi32(pairs, pairs)));
    }
    const __m128i channels = _mm_packus_epi16(_mm_srli_epi16(sumLow, 8), _mm_srli_epi16(sumHigh, 8));
    return _mm_or_si128(_mm_and_si128(channels, _mm_set1_epi32(0x00FFFFFF)), _mm_slli_epi32(alpha, 24));
}

// FetchBilinear of four (u, v) at once, one a 32-bit lane, with exactly its results.
[[gnu::always_inline]] inline __m128i FetchBilinear4(const TexelSource& source, __m128i u, __m128i v)
{
    alignas(16) int32_t columns[4], rows[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(columns), _mm_srai_epi32(u, 16));
    _mm_store_si128(reinterpret_cast<__m128i*>(rows), _mm_srai_epi32(v, 16));
    return FetchBilinear4(source, u, v, columns, rows);
}

// The same for the first `count` (1 to 4) of the coordinates u[k] and v[k] (read four at a time),
// the lanes past them taking the first's place, so that they read where it does. The texels'
// places are made from the coordinates as they lie in memory: taken out of the registers, they
// would wait for the registers to be made and stored, most of the time a small triangle's few
// samples take.
[[gnu::always_inline]] inline __m128i FetchBilinear4(
    const TexelSource& source, const int32_t* u, const int32_t* v, int count)
{
    const __m128i valid = _mm_cmpgt_epi32(_mm_set1_epi32(count), _mm_setr_epi32(0, 1, 2, 3));
    auto lanes = [&valid](const int32_t* from) {
        const __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        return _mm_or_si128(_mm_and_si128(valid, values), _mm_andnot_si128(valid, _mm_shuffle_epi32(values, 0)));
    };
    int32_t columns[4], rows[4];
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        const int k = i < count ? i : 0;
        columns[i] = u[k] >> 16;
        rows[i] = v[k] >> 16;
    }
    return FetchBilinear4(source, lanes(u), lanes(v), columns, rows);
}
#endif

} // namespace Engine::Raster
