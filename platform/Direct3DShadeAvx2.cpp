// Only the functions marked for AVX2 are built with its instructions: the rest of the file, and
// the choice made in WideLinearClampRow, run on any x86 processor. No fused multiply-adds: every
// coordinate is rounded as the one-sample path rounds it.
#include "platform/Direct3DBlend.h"
#include "platform/Direct3DShadeWide.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define BRAKKEN_WIDE_SHADE 1
#include <immintrin.h>
#define BRAKKEN_AVX2 __attribute__((target("avx2")))
#include "platform/Direct3DBlendEight.h"
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::dd {

#if defined(BRAKKEN_WIDE_SHADE)
namespace {

// One axis of eight samples, as ClampedPair: `f` is the coordinate in texels less half a texel;
// the pair is (floor(f), the next) clamped to 0..last with the 8-bit fraction of f, and off the
// texture (or not a number) both are the edge texel with no fraction.
BRAKKEN_AVX2 inline void ClampedPairs(__m256 f, __m256 size, __m256i last, __m256i& a, __m256i& b, __m256i& fraction)
{
    const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi32(1);
    const __m256i inside = _mm256_castps_si256(
        _mm256_and_ps(_mm256_cmp_ps(f, _mm256_set1_ps(-1.0f), _CMP_GE_OQ), _mm256_cmp_ps(f, size, _CMP_LT_OQ)));
    const __m256i nonNegative = _mm256_castps_si256(_mm256_cmp_ps(f, _mm256_setzero_ps(), _CMP_GE_OQ));
    // floor(f) by truncation where f is at least 0, else -1 (f is at least -1 inside).
    const __m256i i = _mm256_blendv_epi8(_mm256_set1_epi32(-1), _mm256_cvttps_epi32(f), nonNegative);
    const __m256 part = _mm256_mul_ps(_mm256_sub_ps(f, _mm256_cvtepi32_ps(i)), _mm256_set1_ps(256.0f));
    fraction = _mm256_and_si256(_mm256_min_epi32(_mm256_cvttps_epi32(part), _mm256_set1_epi32(255)), inside);
    const __m256i edge = _mm256_and_si256(last, _mm256_castps_si256(_mm256_cmp_ps(f, size, _CMP_GE_OQ)));
    a = _mm256_blendv_epi8(edge, _mm256_max_epi32(i, zero), inside);
    b = _mm256_blendv_epi8(edge, _mm256_min_epi32(_mm256_add_epi32(i, one), last), inside);
}

// The channels of the pixels of each 128-bit half unpacked by _mm256_unpacklo_epi8 (High false) or
// _mm256_unpackhi_epi8, in 16-bit lanes.
template <bool High>
BRAKKEN_AVX2 inline __m256i Widen(__m256i texels)
{
    const __m256i zero = _mm256_setzero_si256();
    return High ? _mm256_unpackhi_epi8(texels, zero) : _mm256_unpacklo_epi8(texels, zero);
}

// A weight of each pixel's 32-bit lane in the four 16-bit lanes of its channels, for the pixels
// Widen<High> takes.
template <bool High>
BRAKKEN_AVX2 inline __m256i Spread(__m256i weight)
{
    const __m256i pairs = _mm256_or_si256(weight, _mm256_slli_epi32(weight, 16));
    return High ? _mm256_unpackhi_epi32(pairs, pairs) : _mm256_unpacklo_epi32(pairs, pairs);
}

// Half the channels of eight samples: (sum of texel x (256 - fu or fu) x (256 - fv or fv) + 32768)
// >> 16 per channel, exactly, in 16-bit lanes. Each row's blend h = (256 - fu) t0 + fu t1 is at
// most 255 x 256; the rows' blend G h0 + F h1 (G + F = 256) is taken as 256 P + Q, P from the
// rows' high bytes and Q from their low ones, each sum at most 255 x 256, and
// (256 P + Q + 32768) >> 16 = (P + (Q >> 8) + 128) >> 8, the sum below 65409. Each blend of two,
// (256 - w) a + w b, is worked out as 256 a + w (b - a) with one multiply: exact modulo 2^16,
// and the blend itself is below it.
// (256 - weight) a + weight b in 16-bit lanes, from 256 a (see Weighed).
BRAKKEN_AVX2 inline __m256i BlendOfTwo(__m256i a256, __m256i a, __m256i b, __m256i weight)
{
    return _mm256_add_epi16(a256, _mm256_mullo_epi16(_mm256_sub_epi16(b, a), weight));
}

template <bool High>
BRAKKEN_AVX2 inline __m256i Weighed(const __m256i* texels, __m256i fu, __m256i fv)
{
    const __m256i lowByte = _mm256_set1_epi16(0xFF), highByte = _mm256_set1_epi16(static_cast<short>(0xFF00));
    const __m256i w = Spread<High>(fu), f = Spread<High>(fv);
    const __m256i t00 = Widen<High>(texels[0]), t10 = Widen<High>(texels[1]);
    const __m256i t01 = Widen<High>(texels[2]), t11 = Widen<High>(texels[3]);
    const __m256i h0 = BlendOfTwo(_mm256_slli_epi16(t00, 8), t00, t10, w);
    const __m256i h1 = BlendOfTwo(_mm256_slli_epi16(t01, 8), t01, t11, w);
    const __m256i h0High = _mm256_srli_epi16(h0, 8), h0Low = _mm256_and_si256(h0, lowByte);
    const __m256i p = BlendOfTwo(_mm256_and_si256(h0, highByte), h0High, _mm256_srli_epi16(h1, 8), f);
    const __m256i q = BlendOfTwo(_mm256_slli_epi16(h0Low, 8), h0Low, _mm256_and_si256(h1, lowByte), f);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(p, _mm256_srli_epi16(q, 8)), _mm256_set1_epi16(128)), 8);
}

BRAKKEN_AVX2 inline __m256i LoadEight(const uint32_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The texels at `offsets` (eight of them) into `left` and their right neighbours into `right`, a
// pair of words a load: loads the processor keeps many of in flight, where a gather waits. Always
// inlined: called, it has every block's texels of the row's loop stored and loaded back.
[[gnu::always_inline]] BRAKKEN_AVX2 inline void LoadPairs(
    const uint32_t* texels, const int32_t* offsets, __m256i& left, __m256i& right)
{
    __m128 halves[4];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k)
        halves[k] = _mm_castsi128_ps(_mm_unpacklo_epi64(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + static_cast<uint32_t>(offsets[2 * k]))),
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + static_cast<uint32_t>(offsets[2 * k + 1])))));
    // Lanes (left, right) of pixels 0 and 1, 2 and 3, ...: the lefts are the even lanes.
    const __m256 low = _mm256_set_m128(halves[2], halves[0]), high = _mm256_set_m128(halves[3], halves[1]);
    left = _mm256_castps_si256(_mm256_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
    right = _mm256_castps_si256(_mm256_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)));
}

// The four texels of eight pixels' squares (top left, top right, bottom left, bottom right) and
// their weights along each axis.
struct SquareBlock {
    __m256i square[4];
    __m256i fu, fv;
    [[gnu::always_inline]] BRAKKEN_AVX2 __m256i Samples() const
    {
        return _mm256_packus_epi16(Weighed<false>(square, fu, fv), Weighed<true>(square, fu, fv));
    }
    // Whether every texel is clear, so that every sample is.
    [[gnu::always_inline]] BRAKKEN_AVX2 bool Clear() const
    {
        return _mm256_testz_si256(
                   _mm256_or_si256(_mm256_or_si256(square[0], square[1]), _mm256_or_si256(square[2], square[3])),
                   _mm256_set1_epi32(static_cast<int>(0xFF000000u)))
            != 0;
    }
};

// The texel columns and weights of eight pixels from column `columns` on (as ClampedPairs): as the
// one-sample path, the pixel's offset from the origin, u on it, then the pair of columns.
struct ColumnAxis {
    __m256 fwidth, originX, half, u0, du;
    __m256i lastColumn;
    BRAKKEN_AVX2 ColumnAxis(int width, const SpanPlanes& p)
        : fwidth(_mm256_set1_ps(static_cast<float>(width))), originX(_mm256_set1_ps(p.originX)),
          half(_mm256_set1_ps(0.5f)), u0(_mm256_set1_ps(p.u)), du(_mm256_set1_ps(p.du)),
          lastColumn(_mm256_set1_epi32(width - 1))
    {
    }
    [[gnu::always_inline]] BRAKKEN_AVX2 void Pairs(__m256i columns, __m256i& xa, __m256i& xb, __m256i& fu) const
    {
        const __m256 dxp = _mm256_sub_ps(_mm256_cvtepi32_ps(columns), originX);
        const __m256 u = _mm256_add_ps(u0, _mm256_mul_ps(du, dxp));
        ClampedPairs(_mm256_sub_ps(_mm256_mul_ps(u, fwidth), half), fwidth, lastColumn, xa, xb, fu);
    }
};

// The columns' pairs and weights of the rows of one shape whose u is the same down every row (a
// sprite drawn upright): its triangles' rows are drawn one after another with the same planes
// along x, each row its own call, so what ColumnAxis gives a column is kept for the rows below
// rather than worked out on each. A row's planes are taken only when the row before had the
// same ones: a shape whose u changes from row to row never fills the table.
class ColumnTable {
public:
    // The pairs and weights of columns x to x + count - 1 rounded up to eight, or null where
    // these planes are not yet kept (or the columns lie too far out to be).
    BRAKKEN_AVX2 const ColumnTable* For(int width, const SpanPlanes& p, int x, int count)
    {
        const Key key{width, Bits(p.u), Bits(p.du), Bits(p.originX)};
        if (!(key == kept_)) {
            const bool again = key == last_;
            last_ = key;
            if (!again)
                return nullptr;
            kept_ = key;
            from_ = end_ = 0;
        }
        const int through = x + (count + 7) / 8 * 8;
        if (x < 0 || through > kColumns)
            return nullptr;
        if (from_ == end_)
            from_ = end_ = x;
        const ColumnAxis axis(width, p);
        // Columns are worked out eight at a time from the first one missing: the last eight may
        // overlap those known, and give them again the same.
        for (int c = x; c < from_; c += 8)
            Fill(axis, c);
        from_ = std::min(from_, x);
        for (int c = end_; c < through; c += 8)
            Fill(axis, c);
        end_ = std::max(end_, through);
        return this;
    }

    [[gnu::always_inline]] BRAKKEN_AVX2 void Pairs(int column, __m256i& xa, __m256i& xb, __m256i& fu) const
    {
        xa = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(xa_ + column));
        xb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(xb_ + column));
        fu = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fu_ + column));
    }

private:
    // Wider than any target a row is drawn on; columns past it are worked out row by row.
    static constexpr int kColumns = 8192;
    struct Key {
        int width = 0;
        uint32_t u = 0, du = 0, originX = 0;
        bool operator==(const Key&) const = default;
    };
    static uint32_t Bits(float f)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits;
    }
    BRAKKEN_AVX2 void Fill(const ColumnAxis& axis, int c)
    {
        __m256i xa, xb, fu;
        axis.Pairs(_mm256_add_epi32(_mm256_set1_epi32(c), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)), xa, xb, fu);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(xa_ + c), xa);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(xb_ + c), xb);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(fu_ + c), fu);
    }

    Key last_, kept_;
    int from_ = 0, end_ = 0; // the columns known
    int32_t xa_[kColumns + 8], xb_[kColumns + 8], fu_[kColumns + 8];
};

// `Level`: v is the same all along the row (its step is 0, as on a sprite drawn upright), so the
// rows of texels and their weights are worked out once. `columns`, where not null, holds the
// columns' pairs and weights. `take(i, n, block)` gets pixels x + i to
// x + i + n - 1's texels and weights (n at most eight) in `block`, whose Samples() weighs them.
template <bool Level, class Take>
BRAKKEN_AVX2 inline void RowAs(const uint32_t* texels, int width, int height, const SpanPlanes& p, int x, int count,
    const ColumnTable* table, Take&& take)
{
    const __m256 fheight = _mm256_set1_ps(static_cast<float>(height));
    const __m256i lastRow = _mm256_set1_epi32(height - 1);
    const __m256i rowWords = _mm256_set1_epi32(width);
    const __m256 originX = _mm256_set1_ps(p.originX), half = _mm256_set1_ps(0.5f);
    const __m256 v0 = _mm256_set1_ps(p.v), dv = _mm256_set1_ps(p.dv);
    const ColumnAxis axis(width, p);
    __m256i columns = _mm256_add_epi32(_mm256_set1_epi32(x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i eight = _mm256_set1_epi32(8), one = _mm256_set1_epi32(1);
    const __m256i step = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const int* base = reinterpret_cast<const int*>(texels);
    // v + 0 x dxp is v itself for every pixel of a level row.
    __m256i ya, yb, fv;
    if constexpr (Level)
        ClampedPairs(_mm256_sub_ps(_mm256_mul_ps(v0, fheight), half), fheight, lastRow, ya, yb, fv);
    for (int i = 0; i < count; i += 8) {
        __m256i xa, xb, fu;
        if (table)
            table->Pairs(x + i, xa, xb, fu);
        else
            axis.Pairs(columns, xa, xb, fu);
        if constexpr (!Level) {
            const __m256 dxp = _mm256_sub_ps(_mm256_cvtepi32_ps(columns), originX);
            const __m256 v = _mm256_add_ps(v0, _mm256_mul_ps(dv, dxp));
            ClampedPairs(_mm256_sub_ps(_mm256_mul_ps(v, fheight), half), fheight, lastRow, ya, yb, fv);
        }
        const __m256i rowA = _mm256_mullo_epi32(ya, rowWords), rowB = _mm256_mullo_epi32(yb, rowWords);
        SquareBlock block;
        const __m256i pairs = _mm256_cmpeq_epi32(xb, _mm256_add_epi32(xa, one));
        const __m256i topAt = _mm256_add_epi32(rowA, xa), bottomAt = _mm256_add_epi32(rowB, xa);
        const int topFirst = _mm256_cvtsi256_si32(topAt), bottomFirst = _mm256_cvtsi256_si32(bottomAt);
        if (_mm256_movemask_epi8(_mm256_and_si256(pairs,
                _mm256_and_si256(_mm256_cmpeq_epi32(topAt, _mm256_add_epi32(_mm256_set1_epi32(topFirst), step)),
                    _mm256_cmpeq_epi32(bottomAt, _mm256_add_epi32(_mm256_set1_epi32(bottomFirst), step)))))
            == -1) {
            // A texel a pixel, as a sprite drawn upright one to one has them wherever it lies:
            // the squares' texels are runs of each row.
            const uint32_t* top = texels + static_cast<uint32_t>(topFirst);
            const uint32_t* bottom = texels + static_cast<uint32_t>(bottomFirst);
            block.square[0] = LoadEight(top), block.square[1] = LoadEight(top + 1);
            block.square[2] = LoadEight(bottom), block.square[3] = LoadEight(bottom + 1);
        } else if (_mm256_movemask_epi8(pairs) == -1) {
            // Each square's columns are neighbours: two words from each of its rows.
            alignas(32) int32_t top[8], bottom[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(top), topAt);
            _mm256_store_si256(reinterpret_cast<__m256i*>(bottom), bottomAt);
            LoadPairs(texels, top, block.square[0], block.square[1]);
            LoadPairs(texels, bottom, block.square[2], block.square[3]);
        } else {
            // At an edge of the texture, where a square's two columns may be one.
            block.square[0] = _mm256_i32gather_epi32(base, _mm256_add_epi32(rowA, xa), 4);
            block.square[1] = _mm256_i32gather_epi32(base, _mm256_add_epi32(rowA, xb), 4);
            block.square[2] = _mm256_i32gather_epi32(base, _mm256_add_epi32(rowB, xa), 4);
            block.square[3] = _mm256_i32gather_epi32(base, _mm256_add_epi32(rowB, xb), 4);
        }
        block.fu = fu;
        block.fv = fv;
        take(i, count - i < 8 ? count - i : 8, block);
        columns = _mm256_add_epi32(columns, eight);
    }
}

// Writes the samples out (Row).
struct LinearSamples {
    uint32_t* out;
    BRAKKEN_AVX2 void operator()(int i, int n, const SquareBlock& block) const
    {
        const __m256i samples = block.Samples();
        if (n == 8) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), samples);
        } else {
            alignas(32) uint32_t last[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(last), samples);
            std::memcpy(out + i, last, sizeof(uint32_t) * static_cast<size_t>(n));
        }
    }
};

// Blends eight sources (the first n of `source`) over a row's pixels as blend::AlphaInvAlphaTexels
// blends a block of them in its AVX2 form: eight opaque ones copied, eight clear ones leaving
// their pixels as they are, and the last few (n below eight) blended whatever their alphas.
BRAKKEN_AVX2 inline void OverBlock(__m256i source, int n, uint32_t* row)
{
    const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF), opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    if (n == 8) {
        __m256i* out = reinterpret_cast<__m256i*>(row);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(source, opaque), opaque)) == -1)
            _mm256_storeu_si256(out, _mm256_and_si256(source, rgb));
        else if (!_mm256_testz_si256(source, opaque))
            _mm256_storeu_si256(out, avx2::BlendEight(source, _mm256_loadu_si256(out)));
        return;
    }
    // The four and the one-pixel form blend each pixel as the eight do: the n under a mask.
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    int* out = reinterpret_cast<int*>(row);
    _mm256_maskstore_epi32(out, mask, avx2::BlendEight(source, _mm256_maskload_epi32(out, mask)));
}

// Blends the samples over the target's pixels (LinearOverRow): eight whose texels are all clear
// have clear samples, which leave their pixels as they are, and are not weighed.
struct LinearSamplesOver {
    uint32_t* to;
    BRAKKEN_AVX2 void operator()(int i, int n, const SquareBlock& block) const
    {
        if (n == 8 && block.Clear())
            return;
        OverBlock(block.Samples(), n, to + i);
    }
};

BRAKKEN_AVX2 void Row(
    const uint32_t* texels, int width, int height, const SpanPlanes& p, int x, int count, uint32_t* out)
{
    // (0 x dxp is 0 only where dxp is finite.)
    if (p.dv == 0.0f && std::isfinite(p.originX))
        RowAs<true>(texels, width, height, p, x, count, nullptr, LinearSamples{out});
    else
        RowAs<false>(texels, width, height, p, x, count, nullptr, LinearSamples{out});
}

// See LinearOverRowFunction.
BRAKKEN_AVX2 void LinearOverRow(
    const uint32_t* texels, int width, int height, const SpanPlanes& p, int x, int count, uint32_t* to)
{
    // The rows of a clipped sprite's triangles come one after another with the same columns.
    thread_local ColumnTable columns;
    if (p.dv == 0.0f && std::isfinite(p.originX))
        RowAs<true>(texels, width, height, p, x, count, columns.For(width, p, x, count), LinearSamplesOver{to});
    else
        RowAs<false>(texels, width, height, p, x, count, nullptr, LinearSamplesOver{to});
}

// The texel of point sampling along one clamped axis, as ClampedTexel: floor(scaled) clamped to
// 0..last, not a number going to 0.
BRAKKEN_AVX2 inline __m256i ClampedTexels(__m256 scaled, __m256 size, __m256i last)
{
    const __m256i onTexture = _mm256_castps_si256(_mm256_cmp_ps(scaled, _mm256_setzero_ps(), _CMP_GE_OQ));
    const __m256i beyond = _mm256_castps_si256(_mm256_cmp_ps(scaled, size, _CMP_GE_OQ));
    return _mm256_and_si256(_mm256_blendv_epi8(_mm256_cvttps_epi32(scaled), last, beyond), onTexture);
}

// The point samples of pixels x to x + count - 1 of the row, eight at a time: `take(i, n, at)`
// gets pixels x + i to x + i + n - 1's texels' offsets in `at`.
template <class Take>
BRAKKEN_AVX2 inline void PointOffsets(int width, int height, const SpanPlanes& p, int x, int count, Take&& take)
{
    const __m256 fwidth = _mm256_set1_ps(static_cast<float>(width)),
                 fheight = _mm256_set1_ps(static_cast<float>(height));
    const __m256i lastColumn = _mm256_set1_epi32(width - 1), lastRow = _mm256_set1_epi32(height - 1);
    const __m256i rowWords = _mm256_set1_epi32(width);
    const __m256 originX = _mm256_set1_ps(p.originX);
    const __m256 u0 = _mm256_set1_ps(p.u), du = _mm256_set1_ps(p.du), v0 = _mm256_set1_ps(p.v),
                 dv = _mm256_set1_ps(p.dv);
    __m256i columns = _mm256_add_epi32(_mm256_set1_epi32(x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i eight = _mm256_set1_epi32(8);
    for (int i = 0; i < count; i += 8) {
        const __m256 dxp = _mm256_sub_ps(_mm256_cvtepi32_ps(columns), originX);
        const __m256 u = _mm256_add_ps(u0, _mm256_mul_ps(du, dxp)), v = _mm256_add_ps(v0, _mm256_mul_ps(dv, dxp));
        const __m256i xs = ClampedTexels(_mm256_mul_ps(u, fwidth), fwidth, lastColumn);
        const __m256i ys = ClampedTexels(_mm256_mul_ps(v, fheight), fheight, lastRow);
        alignas(32) int32_t at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), _mm256_add_epi32(_mm256_mullo_epi32(ys, rowWords), xs));
        take(i, count - i < 8 ? count - i : 8, at);
        columns = _mm256_add_epi32(columns, eight);
    }
}

// Writes the texels out (PointRow).
struct PointTexels {
    const uint32_t* texels;
    uint32_t* out;
    BRAKKEN_AVX2 void operator()(int i, int n, const int32_t* at) const
    {
        // One load a texel: the processor keeps many in flight, where a gather waits.
        for (int k = 0; k < n; ++k)
            out[i + k] = texels[static_cast<uint32_t>(at[k])];
    }
};

BRAKKEN_AVX2 void PointRow(
    const uint32_t* texels, int width, int height, const SpanPlanes& p, int x, int count, uint32_t* out)
{
    PointOffsets(width, height, p, x, count, PointTexels{texels, out});
}

// Blends the texels over the target's pixels (PointOverRow).
struct PointTexelsOver {
    const uint32_t* texels;
    uint32_t* to;
    BRAKKEN_AVX2 void operator()(int i, int n, const int32_t* at) const
    {
        const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF), opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
        auto texel = [&](int k) { return static_cast<int>(texels[static_cast<uint32_t>(at[k])]); };
        uint32_t* row = to + i;
        if (n == 8) {
            // Opaque eight are copied, clear ones leave their pixels as they are. (The texels go
            // straight into a register: eight words stored apart cannot be loaded back as one
            // until they have all reached the cache.)
            const __m256i source
                = _mm256_setr_epi32(texel(0), texel(1), texel(2), texel(3), texel(4), texel(5), texel(6), texel(7));
            __m256i* out = reinterpret_cast<__m256i*>(row);
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(source, opaque), opaque)) == -1)
                _mm256_storeu_si256(out, _mm256_and_si256(source, rgb));
            else if (!_mm256_testz_si256(source, opaque))
                _mm256_storeu_si256(out, avx2::BlendEight(source, _mm256_loadu_si256(out)));
            return;
        }
        // The last few blended whatever their alphas: four together, then one at a time.
        int k = 0;
        if (n >= 4) {
            __m128i* out = reinterpret_cast<__m128i*>(row);
            const __m128i source = _mm_setr_epi32(texel(0), texel(1), texel(2), texel(3));
            _mm_storeu_si128(out,
                _mm256_castsi256_si128(
                    avx2::BlendEight(_mm256_castsi128_si256(source), _mm256_castsi128_si256(_mm_loadu_si128(out)))));
            k = 4;
        }
        for (; k < n; ++k)
            row[k] = blend::AlphaInvAlpha(static_cast<uint32_t>(texel(k)), row[k]);
    }
};

// See PointOverRowFunction.
BRAKKEN_AVX2 void PointOverRow(
    const uint32_t* texels, int width, int height, const SpanPlanes& p, int x, int count, uint32_t* to)
{
    PointOffsets(width, height, p, x, count, PointTexelsOver{texels, to});
}

// What half the channels of eight pixels get added, in 16-bit lanes, from their two texture rows'
// h0 and h1: h = (16 - i) t0 + i t1 of each channel (at most 255 x 16), weighed by the pair's
// weights 16 - i and i with one multiply-add of bytes (t0 and t1 interleaved byte by byte, as
// _mm256_unpacklo_epi8 or _mm256_unpackhi_epi8 interleaves them). The sample's channels S =
// (16 - j) h0 + j h1 (at most 255 x 256), the sample s = (S + 128) >> 8, its share of the pixel
// (s a + 127) / 255. The share does not depend on the pixel: the shares of all eight are packed
// to bytes and added with saturation, as min(255, d + share) adds them. Multiplies are what the
// processor does fewest of at once, so each step takes as few as it can.
BRAKKEN_AVX2 inline __m256i RowShares(__m256i h0, __m256i h1, __m256i j)
{
    // T = S + 128 = 16 h0 + j (h1 - h0) + 128: each step is exact modulo 2^16, and T is below it.
    const __m256i t
        = _mm256_add_epi16(_mm256_add_epi16(_mm256_slli_epi16(h0, 4), _mm256_mullo_epi16(_mm256_sub_epi16(h1, h0), j)),
            _mm256_set1_epi16(128));
    // s = T >> 8 is T's high byte; the alpha's in the high byte of each of its pixel's lanes, the
    // low bytes zero: the high half of (256 s)(256 a) is s a.
    const __m256i alphaHigh = _mm256_setr_epi8(-128, 7, -128, 7, -128, 7, -128, 7, -128, 15, -128, 15, -128, 15, -128,
        15, -128, 7, -128, 7, -128, 7, -128, 7, -128, 15, -128, 15, -128, 15, -128, 15);
    const __m256i sa = _mm256_mulhi_epu16(
        _mm256_and_si256(t, _mm256_set1_epi16(static_cast<short>(0xFF00))), _mm256_shuffle_epi8(t, alphaHigh));
    // x / 255 for x = s a + 127 (at most 255 x 255 + 127) is ((x + 1) * 257) >> 16.
    return _mm256_mulhi_epu16(_mm256_add_epi16(sa, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// The shares of eight pixels in bytes: `low` and `high` those of the pixels _mm256_unpacklo_epi8
// and _mm256_unpackhi_epi8 take.
BRAKKEN_AVX2 inline __m256i Shares(__m256i low, __m256i high) { return _mm256_packus_epi16(low, high); }

// Pixels `d` with their shares added, their spare bytes cleared.
BRAKKEN_AVX2 inline __m256i WithShares(__m256i d, __m256i shares)
{
    return _mm256_and_si256(_mm256_adds_epu8(d, shares), _mm256_set1_epi32(static_cast<int>(0x00FFFFFFu)));
}

// The weights of AddSixteenths' pixels, set once for a row.
struct SixteenthsWeights {
    __m256i uPair, j;
    BRAKKEN_AVX2 SixteenthsWeights(uint32_t fu, uint32_t fv)
        // The bytes 16 - i and i in turn: each pair of texel bytes weighed by one multiply-add.
        : uPair(_mm256_set1_epi16(static_cast<short>((fu / 16) << 8 | (16 - fu / 16)))),
          j(_mm256_set1_epi16(static_cast<short>(fv / 16)))
    {
    }
    // Eight pixels `d` with the samples of the texels a0, a1, b0 and b1 (pixel k's four texels in
    // lane k of each) added, their spare bytes cleared.
    BRAKKEN_AVX2 __m256i Add(__m256i a0, __m256i a1, __m256i b0, __m256i b1, __m256i d) const
    {
        const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF), alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
        if (_mm256_testz_si256(_mm256_or_si256(_mm256_or_si256(a0, a1), _mm256_or_si256(b0, b1)), alpha))
            return _mm256_and_si256(d, rgb);
        const __m256i low = RowShares(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(a0, a1), uPair),
            _mm256_maddubs_epi16(_mm256_unpacklo_epi8(b0, b1), uPair), j);
        const __m256i high = RowShares(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(a0, a1), uPair),
            _mm256_maddubs_epi16(_mm256_unpackhi_epi8(b0, b1), uPair), j);
        return WithShares(d, Shares(low, high));
    }
};

// See AddSixteenthsFunction.
BRAKKEN_AVX2 int AddSixteenths(const uint32_t* a, const uint32_t* b, uint32_t fu, uint32_t fv, uint32_t* to, int count)
{
    const SixteenthsWeights weights(fu, fv);
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        __m256i* at = reinterpret_cast<__m256i*>(to + k);
        _mm256_storeu_si256(at,
            weights.Add(LoadEight(a + k), LoadEight(a + k + 1), LoadEight(b + k), LoadEight(b + k + 1),
                _mm256_loadu_si256(at)));
    }
    return k;
}

// The samples of eight pixels on the texel grid whose fractions are whole sixteenths (u pairs
// `uPair` as SixteenthsWeights has them, j = fv / 16): pixel k weighs a0, a1, b0 and b1's lane k.
// Each channel's S = (16 - j) h0 + j h1 with h = (16 - i) t0 + i t1, and the sample (S + 128) >> 8,
// which is what LinearGridRow's weights of 256 give on such fractions.
BRAKKEN_AVX2 inline __m256i SixteenthsHalf(__m256i h0, __m256i h1, __m256i j)
{
    // T = S + 128 = 16 h0 + j (h1 - h0) + 128: each step exact modulo 2^16, and T below it.
    const __m256i t
        = _mm256_add_epi16(_mm256_add_epi16(_mm256_slli_epi16(h0, 4), _mm256_mullo_epi16(_mm256_sub_epi16(h1, h0), j)),
            _mm256_set1_epi16(128));
    return _mm256_srli_epi16(t, 8);
}
BRAKKEN_AVX2 inline __m256i SixteenthsSamples(__m256i a0, __m256i a1, __m256i b0, __m256i b1, __m256i uPair, __m256i j)
{
    const __m256i low = SixteenthsHalf(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(a0, a1), uPair),
        _mm256_maddubs_epi16(_mm256_unpacklo_epi8(b0, b1), uPair), j);
    const __m256i high = SixteenthsHalf(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(a0, a1), uPair),
        _mm256_maddubs_epi16(_mm256_unpackhi_epi8(b0, b1), uPair), j);
    return _mm256_packus_epi16(low, high);
}

// The columns first to first + 7 (c0) and first + 1 to first + 8 (c1) of texture rows `rowA`
// and `rowB`, each clamped onto a row of `width` texels: where a block of pixels lies at a side of
// the texture, or past the pixels asked for.
BRAKKEN_AVX2 inline void ClampedBlock(const uint32_t* rowA, const uint32_t* rowB, int width, int64_t first, __m256i& a0,
    __m256i& a1, __m256i& b0, __m256i& b1)
{
    const __m256i last = _mm256_set1_epi32(width - 1), zero = _mm256_setzero_si256();
    const __m256i c = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(std::clamp<int64_t>(first, -16, width))),
        _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i c0 = _mm256_min_epi32(_mm256_max_epi32(c, zero), last);
    const __m256i c1 = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(c, _mm256_set1_epi32(1)), zero), last);
    a0 = _mm256_i32gather_epi32(reinterpret_cast<const int*>(rowA), c0, 4);
    a1 = _mm256_i32gather_epi32(reinterpret_cast<const int*>(rowA), c1, 4);
    b0 = _mm256_i32gather_epi32(reinterpret_cast<const int*>(rowB), c0, 4);
    b1 = _mm256_i32gather_epi32(reinterpret_cast<const int*>(rowB), c1, 4);
}

// See OverSixteenthsFunction.
BRAKKEN_AVX2 void OverSixteenths(const uint32_t* rowA, const uint32_t* rowB, const uint64_t* groupsA,
    const uint64_t* groupsB, int width, int64_t first, uint32_t fu, uint32_t fv, uint32_t* to, int count)
{
    // Whether the groups of columns c to c + 8 (two of them, on the texture) of both rows are clear.
    const auto clearGroups = [groupsA, groupsB](int64_t c) {
        const int64_t g = c >> 3, word = g >> 6, bit = g & 63;
        uint64_t both = (groupsA[word] | groupsB[word]) >> bit;
        if (bit == 63)
            both |= (groupsA[word + 1] | groupsB[word + 1]) << 1;
        return (both & 3) == 0;
    };
    const __m256i uPair = _mm256_set1_epi16(static_cast<short>((fu / 16) << 8 | (16 - fu / 16)));
    const __m256i j = _mm256_set1_epi16(static_cast<short>(fv / 16));
    const __m256i rgb = _mm256_set1_epi32(static_cast<int>(blend::kRgb));
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    // The pixels whose columns lie on the texture, pairs and all: from `inside` to `insideEnd`.
    const int inside = static_cast<int>(std::clamp<int64_t>(-first, 0, count));
    const int insideEnd = static_cast<int>(std::clamp<int64_t>(width - 1 - first, inside, count));
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        __m256i a0, a1, b0, b1;
        if (k >= inside && k + 8 <= insideEnd) {
            if (groupsA && clearGroups(first + k))
                continue;
            const uint32_t* a = rowA + first + k;
            const uint32_t* b = rowB + first + k;
            a0 = LoadEight(a), a1 = LoadEight(a + 1), b0 = LoadEight(b), b1 = LoadEight(b + 1);
        } else {
            ClampedBlock(rowA, rowB, width, first + k, a0, a1, b0, b1);
        }
        // Texels all clear give clear samples, which leave their pixels as they are.
        if (_mm256_testz_si256(_mm256_or_si256(_mm256_or_si256(a0, a1), _mm256_or_si256(b0, b1)), opaque))
            continue;
        const __m256i samples = SixteenthsSamples(a0, a1, b0, b1, uPair, j);
        __m256i* out = reinterpret_cast<__m256i*>(to + k);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(samples, opaque), opaque)) == -1)
            _mm256_storeu_si256(out, _mm256_and_si256(samples, rgb));
        else if (!_mm256_testz_si256(samples, opaque))
            _mm256_storeu_si256(out, avx2::BlendEight(samples, _mm256_loadu_si256(out)));
    }
    if (k == count)
        return;
    // The last few are blended whatever their alphas, as the blend's four and its one-pixel form
    // blend them (the same for each pixel): their texels and pixels loaded and stored under a mask.
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - k), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    __m256i a0, a1, b0, b1;
    if (first + k >= 0 && first + count < width) {
        const int* a = reinterpret_cast<const int*>(rowA + first + k);
        const int* b = reinterpret_cast<const int*>(rowB + first + k);
        a0 = _mm256_maskload_epi32(a, mask), a1 = _mm256_maskload_epi32(a + 1, mask);
        b0 = _mm256_maskload_epi32(b, mask), b1 = _mm256_maskload_epi32(b + 1, mask);
    } else {
        ClampedBlock(rowA, rowB, width, first + k, a0, a1, b0, b1);
    }
    const __m256i samples = SixteenthsSamples(a0, a1, b0, b1, uPair, j);
    int* out = reinterpret_cast<int*>(to + k);
    _mm256_maskstore_epi32(out, mask, avx2::BlendEight(samples, _mm256_maskload_epi32(out, mask)));
}

// Where a block of eight pixels finds its texels in each texture row: columns c to c + 7 (t0)
// and c + 1 to c + 8 (t1), each clamped onto a row of `width` texels (at least eight). The same
// for every row of a sprite, so worked out once a block.
struct BlockColumns {
    // Inside the row: words c and c + 1 on. Else the eight words from `base0` (`base1`) that hold
    // the clamped columns, put in place by `order0` (`order1`).
    bool inside;
    int base0, base1;
    __m256i order0, order1;

    BRAKKEN_AVX2 BlockColumns(int width, int c) : inside(c >= 0 && c + 8 < width), base0(c), base1(c + 1)
    {
        if (inside)
            return;
        order0 = Order(width, c, base0);
        order1 = Order(width, c + 1, base1);
    }

    // Columns `from` to `from` + 7 clamped, from the words of `base` on.
    BRAKKEN_AVX2 static __m256i Order(int width, int from, int& base)
    {
        base = std::clamp(from, 0, width - 8);
        const __m256i columns = _mm256_min_epi32(
            _mm256_max_epi32(_mm256_add_epi32(_mm256_set1_epi32(from), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)),
                _mm256_setzero_si256()),
            _mm256_set1_epi32(width - 1));
        return _mm256_sub_epi32(columns, _mm256_set1_epi32(base));
    }
};

// A block of eight pixels' texels in one texture row, columns c to c + 7 (t0) and c + 1 to c + 8
// (t1).
struct BlockTexels {
    __m256i t0, t1;
};

template <bool Inside>
BRAKKEN_AVX2 inline BlockTexels LoadBlock(const uint32_t* row, const BlockColumns& at)
{
    if constexpr (Inside)
        return {LoadEight(row + at.base0), LoadEight(row + at.base1)};
    else
        return {_mm256_permutevar8x32_epi32(LoadEight(row + at.base0), at.order0),
            _mm256_permutevar8x32_epi32(LoadEight(row + at.base1), at.order1)};
}

BRAKKEN_AVX2 inline bool Clear(const BlockTexels& t)
{
    return _mm256_testz_si256(_mm256_or_si256(t.t0, t.t1), _mm256_set1_epi32(static_cast<int>(0xFF000000u))) != 0;
}

// h of each channel of a block's low and high halves.
struct WeighedRow {
    __m256i low, high;
};

BRAKKEN_AVX2 inline WeighedRow Weigh(const BlockTexels& t, __m256i uPair)
{
    return {_mm256_maddubs_epi16(_mm256_unpacklo_epi8(t.t0, t.t1), uPair),
        _mm256_maddubs_epi16(_mm256_unpackhi_epi8(t.t0, t.t1), uPair)};
}

// Rows of pixels of AddSpriteSixteenths that only have their spare bytes cleared.
BRAKKEN_AVX2 inline void ClearSpare(uint8_t* target, ptrdiff_t pitch, int from, int to)
{
    for (int i = from; i < to; ++i) {
        __m256i* at = reinterpret_cast<__m256i*>(target + i * pitch);
        _mm256_storeu_si256(at, _mm256_and_si256(_mm256_loadu_si256(at), _mm256_set1_epi32(0x00FFFFFF)));
    }
}

// Eight pixels of `rows` rows of AddSpriteSixteenths from `target` on, row i weighing texture rows
// `texels` + rowStarts[i] and + rowStarts[i + 1] at `columns` (`Inside` where it needs no
// clamping): added onto whole, or (`Masked`) in the lanes `addedLanes` marks alone. The lanes left
// out are pixels this call has added onto already, so that with nothing added their words are
// written back as read: a whole store, where a masked one costs several times as much.
template <bool Inside, bool Masked>
BRAKKEN_AVX2 inline void AddSpriteBlock(const SixteenthsWeights& weights, const uint32_t* texels,
    const ptrdiff_t* rowStarts, int rows, const BlockColumns& columns, uint8_t* target, ptrdiff_t pitch,
    __m256i addedLanes)
{
    // The rows of pixels before the first texture row with a texel that is not clear, and after
    // the last, get nothing added: found once, so that the rows between, where a sprite's picture
    // is, are added onto without a test a row. (Shares of clear texels are nothing: rows of them
    // between are added onto alike.)
    int first = 0;
    while (first <= rows && Clear(LoadBlock<Inside>(texels + rowStarts[first], columns)))
        ++first;
    if (first > rows) {
        ClearSpare(target, pitch, 0, rows);
        return;
    }
    int last = rows;
    while (Clear(LoadBlock<Inside>(texels + rowStarts[last], columns)))
        --last;
    const int from = std::max(first - 1, 0), to = std::min(last, rows - 1);
    ClearSpare(target, pitch, 0, from);
    // Each texture row weighed once for the two rows of pixels that weigh it.
    WeighedRow above = Weigh(LoadBlock<Inside>(texels + rowStarts[from], columns), weights.uPair);
    for (int i = from; i <= to; ++i) {
        const WeighedRow below = Weigh(LoadBlock<Inside>(texels + rowStarts[i + 1], columns), weights.uPair);
        __m256i* at = reinterpret_cast<__m256i*>(target + i * pitch);
        __m256i shares
            = Shares(RowShares(above.low, below.low, weights.j), RowShares(above.high, below.high, weights.j));
        if constexpr (Masked)
            shares = _mm256_and_si256(shares, addedLanes);
        _mm256_storeu_si256(at, WithShares(_mm256_loadu_si256(at), shares));
        above = below;
    }
    ClearSpare(target, pitch, to + 1, rows);
}

template <bool Masked>
BRAKKEN_AVX2 inline void AddSpriteColumns(const SixteenthsWeights& weights, const uint32_t* texels, int width,
    const ptrdiff_t* rowStarts, int rows, int c, uint8_t* target, ptrdiff_t pitch, __m256i addedLanes)
{
    const BlockColumns columns(width, c);
    if (columns.inside)
        AddSpriteBlock<true, Masked>(weights, texels, rowStarts, rows, columns, target, pitch, addedLanes);
    else
        AddSpriteBlock<false, Masked>(weights, texels, rowStarts, rows, columns, target, pitch, addedLanes);
}

// See AddSpriteSixteenthsFunction.
BRAKKEN_AVX2 int AddSpriteSixteenths(const uint32_t* texels, int width, int height, int top, int rows, int first,
    uint32_t fu, uint32_t fv, uint8_t* target, ptrdiff_t pitch, int count)
{
    if (count < 8)
        return 0;
    const SixteenthsWeights weights(fu, fv);
    // The rows a few dozen at a time, where each texture row starts worked out once for them all.
    constexpr int kRows = 64;
    ptrdiff_t rowStarts[kRows + 1];
    for (int r = 0; r < rows; r += kRows) {
        const int n = std::min(rows - r, kRows);
        for (int k = 0; k <= n; ++k)
            rowStarts[k] = static_cast<ptrdiff_t>(std::clamp(top + r + k, 0, height - 1)) * width;
        uint8_t* rowsTarget = target + r * pitch;
        auto pixel = [rowsTarget](int k) { return rowsTarget + 4 * static_cast<ptrdiff_t>(k); };
        int k = 0;
        for (; k + 8 <= count; k += 8)
            AddSpriteColumns<false>(
                weights, texels, width, rowStarts, n, first + k, pixel(k), pitch, _mm256_setzero_si256());
        if (k < count) {
            // The last few as the row's last eight: each lane is worked out from its own pixel
            // alone, and the pixels done already, which would be added onto twice, get nothing
            // added (their spare bytes are cleared already).
            const int last = count - 8;
            const __m256i addedLanes
                = _mm256_cmpgt_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(k - last - 1));
            AddSpriteColumns<true>(weights, texels, width, rowStarts, n, first + last, pixel(last), pitch, addedLanes);
        }
    }
    return count;
}

} // namespace
#endif

AddSpriteSixteenthsFunction WideAddSpriteSixteenths()
{
#if defined(BRAKKEN_WIDE_SHADE)
    static const AddSpriteSixteenthsFunction chosen = __builtin_cpu_supports("avx2") ? &AddSpriteSixteenths : nullptr;
    return chosen;
#else
    return nullptr;
#endif
}

AddSixteenthsFunction WideAddSixteenths()
{
#if defined(BRAKKEN_WIDE_SHADE)
    static const AddSixteenthsFunction chosen = __builtin_cpu_supports("avx2") ? &AddSixteenths : nullptr;
    return chosen;
#else
    return nullptr;
#endif
}

OverSixteenthsFunction WideOverSixteenths()
{
#if defined(BRAKKEN_WIDE_SHADE)
    static const OverSixteenthsFunction chosen = __builtin_cpu_supports("avx2") ? &OverSixteenths : nullptr;
    return chosen;
#else
    return nullptr;
#endif
}

LinearOverRowFunction WideLinearOverRow()
{
#if defined(BRAKKEN_WIDE_SHADE)
    static const LinearOverRowFunction chosen = __builtin_cpu_supports("avx2") ? &LinearOverRow : nullptr;
    return chosen;
#else
    return nullptr;
#endif
}

PointOverRowFunction WidePointOverRow()
{
#if defined(BRAKKEN_WIDE_SHADE)
    static const PointOverRowFunction chosen = __builtin_cpu_supports("avx2") ? &PointOverRow : nullptr;
    return chosen;
#else
    return nullptr;
#endif
}

PointClampRowFunction WidePointClampRow()
{
#if defined(BRAKKEN_WIDE_SHADE)
    static const PointClampRowFunction chosen = __builtin_cpu_supports("avx2") ? &PointRow : nullptr;
    return chosen;
#else
    return nullptr;
#endif
}

LinearClampRowFunction WideLinearClampRow()
{
#if defined(BRAKKEN_WIDE_SHADE)
    static const LinearClampRowFunction chosen = __builtin_cpu_supports("avx2") ? &Row : nullptr;
    return chosen;
#else
    return nullptr;
#endif
}

} // namespace platform::dd
