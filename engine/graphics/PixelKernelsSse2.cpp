// The SSE2 table of the pixel kernels, and the choice of the table the program uses.
#include "engine/graphics/PixelKernels.h"
#include "engine/graphics/PixelKernelsOnePixel.h"

#include <algorithm>

#if defined(__SSE2__)
#include "engine/graphics/PixelKernelsImpl.h"

#include <emmintrin.h>
#endif

namespace Engine {
namespace PixelKernels {

namespace {

#if defined(__SSE2__)
// The SSE2 operations passed to MakeTable as a type. A Vec holds four 32-bit pixels. Channel
// arithmetic is done in 16-bit lanes on two pixels at a time, so most results are widened,
// computed and packed back.
struct Sse2Vectors {
    using Vec = __m128i;
    static constexpr int kPixels = 4;
    using Lanes16 = Impl::Sse2Lanes16<Sse2Vectors>;

    static Vec Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
    static void Store(void* p, Vec v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
    static Vec Set32(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
    static Vec Set8(uint8_t v) { return _mm_set1_epi8(static_cast<char>(v)); }
    static Vec And(Vec a, Vec b) { return _mm_and_si128(a, b); }
    static Vec Or(Vec a, Vec b) { return _mm_or_si128(a, b); }
    // The complement is taken of the first operand: (NOT a) AND b. Swapping the arguments changes
    // the result.
    static Vec AndNot(Vec a, Vec b) { return _mm_andnot_si128(a, b); }
    static Vec Zero() { return _mm_setzero_si128(); }
    static Vec EqualBytes(Vec a, Vec b) { return _mm_cmpeq_epi8(a, b); }
    static uint32_t ByteMask(Vec v) { return static_cast<uint32_t>(_mm_movemask_epi8(v)); }

    // Each pixel's alpha in the four 16-bit lanes of its half.
    static Vec AlphaLanes(Vec p16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p16, 0xFF), 0xFF); }

    // Each colour channel becomes (c * (A + 1)) >> 8 and alpha stays. With A = 128, c = 200 gives
    // 25800 >> 8 = 100; with A = 255 the factor is 256 and c is unchanged. The largest product,
    // 255 * 256, still fits an unsigned 16-bit lane.
    static Vec Premultiply(Vec v, bool swap)
    {
        const Vec zero = _mm_setzero_si128();
        const Vec one = _mm_setr_epi16(1, 1, 1, 0, 1, 1, 1, 0);
        // The alpha lane is multiplied by 256 and so keeps its value.
        const Vec alphaLane = _mm_setr_epi16(0, 0, 0, 256, 0, 0, 0, 256);
        const Vec colourLanes = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
        auto half = [&](Vec p) {
            Vec k = _mm_or_si128(_mm_and_si128(_mm_add_epi16(AlphaLanes(p), one), colourLanes), alphaLane);
            Vec q = _mm_srli_epi16(_mm_mullo_epi16(p, k), 8);
            // 0xC6 exchanges lanes 0 and 2 of each pixel and leaves green and alpha in place.
            return swap ? _mm_shufflehi_epi16(_mm_shufflelo_epi16(q, 0xC6), 0xC6) : q;
        };
        return _mm_packus_epi16(half(_mm_unpacklo_epi8(v, zero)), half(_mm_unpackhi_epi8(v, zero)));
    }

    // D must already be premultiplied. Each channel becomes D_c + ((d_c * (256 - A)) >> 8): A =
    // 128, D_c = 100 and d_c = 200 give 100 + 100 = 200. The alpha lane is computed along with the
    // others, then masked to 0.
    static Vec BlendOver(Vec D, Vec d)
    {
        const Vec zero = _mm_setzero_si128(), k256 = _mm_set1_epi16(256);
        auto half = [&](Vec D16, Vec d16) {
            return _mm_add_epi16(D16, _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(k256, AlphaLanes(D16))), 8));
        };
        Vec blended = _mm_packus_epi16(half(_mm_unpacklo_epi8(D, zero), _mm_unpacklo_epi8(d, zero)),
            half(_mm_unpackhi_epi8(D, zero), _mm_unpackhi_epi8(d, zero)));
        return _mm_and_si128(blended, _mm_set1_epi32(0x00FFFFFF));
    }

    // All ones in the lanes whose index is below count: 3 selects pixels 0 to 2, 0 selects none,
    // and 4 or more selects all.
    static Vec FirstLanes(int count) { return _mm_cmpgt_epi32(_mm_set1_epi32(count), _mm_setr_epi32(0, 1, 2, 3)); }

    static Vec Widen(Vec v, bool high)
    {
        return high ? _mm_unpackhi_epi8(v, _mm_setzero_si128()) : _mm_unpacklo_epi8(v, _mm_setzero_si128());
    }
    // The pack reads its lanes as signed: 256 to 32767 become 255, but a lane with its top bit set
    // becomes 0.
    static Vec Narrow(Vec low, Vec high) { return _mm_packus_epi16(low, high); }
    static Vec MulLo16(Vec a, Vec b) { return _mm_mullo_epi16(a, b); }
    static Vec MulHi16(Vec a, Vec b) { return _mm_mulhi_epu16(a, b); }
    static Vec Shr8(Vec v) { return _mm_srli_epi16(v, 8); }
    static Vec Add16(Vec a, Vec b) { return _mm_add_epi16(a, b); }
    static Vec Sub16(Vec a, Vec b) { return _mm_sub_epi16(a, b); }
    static Vec SubSat16(Vec a, Vec b) { return _mm_subs_epu16(a, b); }
    static Vec Set64(uint64_t v) { return _mm_set1_epi64x(static_cast<long long>(v)); }
    static Vec AddSat8(Vec a, Vec b) { return _mm_adds_epu8(a, b); }
    static Vec Equal32(Vec a, Vec b) { return _mm_cmpeq_epi32(a, b); }
    // Works on widened 16-bit lanes, as Widen gives them, not on packed bytes.
    static Vec SwapRedBlue(Vec v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xC6), 0xC6); }
    // SSE2 has no gather instruction, so the four palette entries are read one by one. Exactly
    // four index bytes are read.
    static Vec Gather(const uint32_t* palette, const uint8_t* indices)
    {
        return _mm_setr_epi32(static_cast<int>(palette[indices[0]]), static_cast<int>(palette[indices[1]]),
            static_cast<int>(palette[indices[2]]), static_cast<int>(palette[indices[3]]));
    }

    // The alphas of sixteen pixels, in order, one per byte. After the shift no value exceeds 255,
    // so neither pack saturates.
    static Vec AlphaBytes(Vec a, Vec b, Vec c, Vec d)
    {
        return _mm_packus_epi16(_mm_packs_epi32(_mm_srli_epi32(a, 24), _mm_srli_epi32(b, 24)),
            _mm_packs_epi32(_mm_srli_epi32(c, 24), _mm_srli_epi32(d, 24)));
    }

    // A byte of 0xFF for each of sixteen pixels whose colour is 0, whatever its alpha. Both packs
    // must be signed: they keep -1 as -1, where an unsigned pack would turn it into 0.
    static Vec BlackBytes(Vec a, Vec b, Vec c, Vec d)
    {
        const Vec colour = _mm_set1_epi32(0x00FFFFFF), zero = _mm_setzero_si128();
        auto black = [&](Vec v) { return _mm_cmpeq_epi32(_mm_and_si128(v, colour), zero); };
        return _mm_packs_epi16(_mm_packs_epi32(black(a), black(b)), _mm_packs_epi32(black(c), black(d)));
    }
};

constexpr Table kSse2 = Impl::MakeTable<Sse2Vectors>("SSE2");
#endif

// The one-pixel forms: the reference of the others, and the table of a build without SSE2.
void CopyPlain(const Rows32& job)
{
    for (int y = 0; y < job.mHeight; ++y)
        for (int x = 0; x < job.mWidth; ++x)
            job.mDest[y * job.mDestPitch + x] = job.mNative[y * job.mSourcePitch + x] & 0x00FFFFFFu;
}

// The alpha of a run's first pixel decides for the whole run: 0 skips it, 255 copies it, and
// anything else blends each pixel by its own alpha, or copies it if blend is false. Skipped pixels
// keep their top byte; written ones get 0 there.
void WalkPlain(const Rows32& job, bool blend)
{
    for (int y = 0; y < job.mHeight; ++y) {
        uint32_t* dest = job.mDest + y * job.mDestPitch;
        const uint32_t* native = job.mNative + y * job.mSourcePitch;
        const uint8_t* runs = job.mRuns + y * job.mSourcePitch;
        for (int i = 0; i < job.mWidth;) {
            // A run byte of 0 counts as 1, or the loop would never advance. The run is also cut at
            // the row's end: a run of 20 at pixel 90 of a 100-pixel row covers 10.
            int n = std::min(std::max<int>(runs[i], 1), job.mWidth - i);
            uint32_t A = native[i] >> 24;
            for (int k = i; k < i + n && A != 0; ++k) {
                uint32_t D = native[k], d = dest[k], w = 256 - (D >> 24);
                bool copies = A == 255 || !blend;
                dest[k] = copies ? D & 0x00FFFFFFu
                                 : (D + ((((d & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu)
                                       + ((((d & 0x0000FF00u) * w) >> 8) & 0x0000FF00u))
                        & 0x00FFFFFFu;
            }
            i += n;
        }
    }
}

// A 16-bit pixel spread over 32 bits, green in the upper half: each channel times a weight of
// at most 32 stays clear of the next.
uint16_t BlendSpread16(uint32_t D, uint32_t d, uint32_t spread)
{
    // The weight is reduced to 0..32 to fit the gaps between the spread channels: A = 128 gives
    // 16, so a channel of 31 becomes (31 * 16) >> 5 = 15.
    uint32_t w = (256 - (D >> 24)) >> 3;
    uint32_t scaled = ((((d * 0x10001u) & spread) * w) >> 5) & spread;
    // Folds green back down beside red and blue. The cast drops D's alpha byte.
    return static_cast<uint16_t>(D + ((scaled | (scaled >> 16)) & 0xFFFFu));
}

void Walk16Plain(const Rows16& job, bool blend)
{
    const uint32_t spread = job.mGreen6 ? 0x07E0F81Fu : 0x03E07C1Fu;
    for (int y = 0; y < job.mHeight; ++y) {
        uint16_t* dest = job.mDest + y * job.mDestPitch;
        const uint32_t* native = job.mNative + y * job.mSourcePitch;
        const uint8_t* runs = job.mRuns + y * job.mSourcePitch;
        for (int i = 0; i < job.mWidth;) {
            int n = std::min(std::max<int>(runs[i], 1), job.mWidth - i);
            uint32_t A = native[i] >> 24;
            for (int k = i; k < i + n && A != 0; ++k)
                dest[k]
                    = A == 255 || !blend ? static_cast<uint16_t>(native[k]) : BlendSpread16(native[k], dest[k], spread);
            i += n;
        }
    }
}

// Being in the unnamed namespace, this tag gives the one-pixel templates internal linkage here, so
// the linker cannot merge them with another file's copies.
struct PlainTag { };

// A black source pixel leaves the destination whole, top byte included. Otherwise the scaled
// source is added and clamped: with a factor of 128, 200 over 180 gives 100 + 180, stored as 255.
void AddPlain(const Rows32& job, const AddFactors& factors)
{
    for (int y = 0; y < job.mHeight; ++y)
        for (int x = 0; x < job.mWidth; ++x) {
            uint32_t& d = job.mDest[y * job.mDestPitch + x];
            d = Impl::AddOne<PlainTag>(job.mNative[y * job.mSourcePitch + x], d, factors);
        }
}

void AddIndexedPlain(const Indexed32& job, const AddFactors& factors)
{
    for (int y = 0; y < job.mHeight; ++y)
        for (int x = 0; x < job.mWidth; ++x) {
            uint32_t& d = job.mDest[y * job.mDestPitch + x];
            d = Impl::AddOne<PlainTag>(job.mPalette[job.mIndices[y * job.mSourcePitch + x]], d, factors);
        }
}

// There is no early exit for a transparent pixel: its weight is 0 and the destination keeps its
// colour, but its top byte is still cleared.
void TintedOverPlain(uint32_t* dest, const uint32_t* argb, int count, const OverTint& tint)
{
    for (int i = 0; i < count; ++i)
        dest[i] = Impl::TintedOverOne<PlainTag>(argb[i], dest[i], tint);
}

void TintedPlain(const Tinted32& t)
{
    for (int y = 0; y < t.mHeight; ++y)
        for (int x = 0; x < t.mWidth; ++x) {
            uint32_t& d = t.mDest[y * t.mDestPitch + x];
            const ptrdiff_t at = y * t.mSourcePitch + x;
            // With indices present mNative is the palette; without them it is the picture itself,
            // and the pitch counts indices or pixels accordingly.
            d = Impl::TintedOne<PlainTag>(t.mIndices ? t.mNative[t.mIndices[at]] : t.mNative[at], d, t);
        }
}

// Each result mixes pixels i and i + 1 of both rows, so count + 1 pixels must be readable from top
// and from bottom. Colours are weighted by alpha, so a transparent neighbour adds none.
void TintedOverShiftedPlain(
    uint32_t* dest, const uint32_t* top, const uint32_t* bottom, int count, const ShiftWeights& w, const OverTint& tint)
{
    for (int i = 0; i < count; ++i)
        dest[i] = Impl::TintedOverShiftedOne<PlainTag>(top + i, bottom + i, dest[i], w, tint);
}

// The initialisers are positional and must follow the order of Table's members.
constexpr Table kPlain = {"plain", CopyPlain, WalkPlain, Walk16Plain, DrawForms::BuildPlain,
    DrawForms::BuildColorRunsPlain, AddPlain, AddIndexedPlain, TintedOverPlain, TintedPlain, TintedOverShiftedPlain};

} // namespace

const Table& Plain() { return kPlain; }

const Table& Sse2()
{
#if defined(__SSE2__)
    return kSse2;
#else
    return kPlain;
#endif
}

// The choice is made on the first call and kept. The widest usable table wins: AVX-512, then AVX2,
// then what Sse2() returns.
const Table& Chosen()
{
    static const Table& chosen = []() -> const Table& {
#if defined(__x86_64__) || defined(__i386__)
        // The pointer is tested first because Avx512() may return null; the processor must then
        // report all three features.
        if (Avx512() && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f")
            && __builtin_cpu_supports("avx512bw"))
            return *Avx512();
        if (Avx2() && __builtin_cpu_supports("avx2"))
            return *Avx2();
#endif
        return Sse2();
    }();
    return chosen;
}

// Lists the usable tables from narrowest to widest, filled once on the first call. The array is
// static, so the caller must not free it. count is at least 1, since Sse2() always gives a table.
const Table* const* Available(int& count)
{
    static const Table* tables[3];
    static int n = [] {
        int k = 0;
        tables[k++] = &Sse2();
#if defined(__x86_64__) || defined(__i386__)
        if (Avx2() && __builtin_cpu_supports("avx2"))
            tables[k++] = Avx2();
        if (Avx512() && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f")
            && __builtin_cpu_supports("avx512bw"))
            tables[k++] = Avx512();
#endif
        return k;
    }();
    count = n;
    return tables;
}

} // namespace PixelKernels
} // namespace Engine
