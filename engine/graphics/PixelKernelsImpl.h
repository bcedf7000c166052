#pragma once

// The loops of the pixel kernel tables (PixelKernels.h), written once over a vector policy V
// that each instruction set's file defines in its own unnamed namespace: every function here
// is then that file's own, built with that file's flags, and never shared with another file.
//
// V gives: Vec; kPixels (32-bit words a vector); Load, Store; Set32, Set8; And, Or, AndNot
// (~a & b); Zero; EqualBytes and ByteMask (one bit a byte); Premultiply (each channel c of an
// 8-bit layout becomes (c * (a + 1)) >> 8, the low and high byte exchanged when swap);
// BlendOver (premultiplied D over d, top byte 0); AlphaBytes and BlackBytes (the alpha bytes,
// and 0xFF where the low 24 bits are 0, of four vectors of pixels, in pixel order); FirstLanes
// (all ones in the first count 32-bit lanes); for the 16-bit lane arithmetic Widen (the low or
// high half's bytes as 16-bit lanes), Narrow (16-bit lanes packed back to bytes, saturating),
// MulLo16, MulHi16 (unsigned), Shr8 (each 16-bit lane shifted right by 8), Add16, Sub16,
// SubSat16, Set64, AddSat8 (unsigned bytes), Equal32, SwapRedBlue (the first and third 16-bit
// lane of each pixel exchanged) and Gather (a vector of palette entries from as many indices). Both files have SSE2,
// used directly below.

#include "engine/graphics/PixelKernels.h"
#include "engine/graphics/PixelKernelsOnePixel.h"

#include <cstddef>
#include <cstdint>
#include <emmintrin.h>

namespace Engine {
namespace PixelKernels {
namespace Impl {

template <class V>
inline uint32_t BlendOne(uint32_t D, uint32_t d)
{
    uint32_t k = 256 - (D >> 24);
    return (D + ((((d & 0x00FF00FFu) * k) >> 8) & 0x00FF00FFu) + ((((d & 0x0000FF00u) * k) >> 8) & 0x0000FF00u))
        & 0x00FFFFFFu;
}

template <class V>
inline uint32_t PremultiplyOne(uint32_t h, bool swap)
{
    uint32_t k = (h >> 24) + 1u;
    uint32_t rb = (((h & 0xFF00FFu) * k) >> 8) & 0xFF00FFu;
    uint32_t g = (((h & 0xFF00u) * k) >> 8) & 0xFF00u;
    if (swap)
        rb = ((rb & 0xFFu) << 16) | (rb >> 16);
    return (h & 0xFF000000u) | rb | g;
}

// A run shorter than a vector with a whole vector of the row from its start: the vector is
// worked on, and the pixels past the run are written back as they were.
template <class V, bool Blend>
inline void ShortRun(uint32_t* to, const uint32_t* from, int count)
{
    auto d = V::Load(to), D = V::Load(from);
    auto result = Blend ? V::BlendOver(D, d) : V::And(D, V::Set32(0x00FFFFFFu));
    auto run = V::FirstLanes(count);
    V::Store(to, V::Or(V::And(run, result), V::AndNot(run, d)));
}

// count pixels copied with their top byte cleared; room (at least count) pixels of the row
// start at `to` and at `from`.
template <class V>
inline void CopyRow(uint32_t* to, const uint32_t* from, int count, int room)
{
    const auto keep = V::Set32(0x00FFFFFFu);
    if (count < V::kPixels) {
        if (room >= V::kPixels) {
            ShortRun<V, false>(to, from, count);
            return;
        }
        for (int i = 0; i < count; ++i)
            to[i] = from[i] & 0x00FFFFFFu;
        return;
    }
    int i = 0;
    for (; i + 2 * V::kPixels <= count; i += 2 * V::kPixels) {
        auto a = V::Load(from + i), b = V::Load(from + i + V::kPixels);
        V::Store(to + i, V::And(a, keep));
        V::Store(to + i + V::kPixels, V::And(b, keep));
    }
    if (i + V::kPixels <= count) {
        V::Store(to + i, V::And(V::Load(from + i), keep));
        i += V::kPixels;
    }
    if (i < count) {
        // The last vector again, reaching back over pixels already copied: a copy can be repeated.
        int at = count - V::kPixels;
        V::Store(to + at, V::And(V::Load(from + at), keep));
    }
}

template <class V>
inline void BlendRow(uint32_t* to, const uint32_t* from, int count, int room)
{
    if (count < V::kPixels) {
        if (room >= V::kPixels) {
            ShortRun<V, true>(to, from, count);
            return;
        }
        for (int i = 0; i < count; ++i)
            to[i] = BlendOne<V>(from[i], to[i]);
        return;
    }
    // The last vector is laid over the pixels as they were, before any is written, and stored
    // last: where it reaches back over the others it writes what they got.
    int at = count - V::kPixels;
    auto last = V::BlendOver(V::Load(from + at), V::Load(to + at));
    for (int i = 0; i < at; i += V::kPixels)
        V::Store(to + i, V::BlendOver(V::Load(from + i), V::Load(to + i)));
    V::Store(to + at, last);
}

template <class V>
void Copy(const Rows32& job)
{
    for (int y = 0; y < job.mHeight; ++y)
        CopyRow<V>(job.mDest + y * job.mDestPitch, job.mNative + y * job.mSourcePitch, job.mWidth, job.mWidth);
}

// The widest row, in pixels, that the processor follows by itself once its start is asked for.
constexpr int kShortRow = 64;

template <class V>
void Walk(const Rows32& job, bool blend)
{
    const int width = job.mWidth;
    for (int y = 0; y < job.mHeight; ++y) {
        uint32_t* dest = job.mDest + y * job.mDestPitch;
        const uint32_t* native = job.mNative + y * job.mSourcePitch;
        const uint8_t* runs = job.mRuns + y * job.mSourcePitch;
        if (y + 2 < job.mHeight) {
            // The row after next is asked for while this one is drawn: each row starts with a
            // read of its run table, which its drawing waits for, and a small picture's rows are
            // too few for the processor to see them coming. A short row needs only its start:
            // the processor fetches the next lines itself.
            const uint8_t* nextRuns = runs + 2 * job.mSourcePitch;
            const uint32_t* nextNative = native + 2 * job.mSourcePitch;
            uint32_t* nextDest = dest + 2 * job.mDestPitch;
            __builtin_prefetch(nextRuns);
            __builtin_prefetch(nextNative);
            __builtin_prefetch(nextDest, 1);
            if (width > kShortRow) {
                for (int k = 64; k < width; k += 64)
                    __builtin_prefetch(nextRuns + k);
                for (int k = 16; k < width; k += 16) {
                    __builtin_prefetch(nextNative + k);
                    __builtin_prefetch(nextDest + k, 1);
                }
            }
        }
        for (int i = 0; i < width;) {
            // A run's length is its first byte, cut to what is left of the row; its class is
            // that of its first pixel.
            int n = runs[i];
            n = n < 1 ? 1 : n > width - i ? width - i : n;
            uint32_t A = native[i] >> 24;
            if (A == 255 || (A != 0 && !blend))
                CopyRow<V>(dest + i, native + i, n, width - i);
            else if (A != 0)
                BlendRow<V>(dest + i, native + i, n, width - i);
            i += n;
        }
    }
}

// The 16-bit walk over a lane policy L of its own: L gives Vec; kPixels (16-bit pixels a
// vector); Load, Store; Set16; And, Or, AndNot, Add16, MulLo16; ShiftRight, ShiftLeft (16-bit
// lanes by a count); Colours and Alphas (the low halves and the alpha bytes of kPixels native
// values, as 16-bit lanes in pixel order); FirstLanes (all ones in the first count lanes).
// Sse2Lanes16 is the SSE2 one, eight pixels a vector; it too is a template, so that each file
// keeps its own.
template <class V>
struct Sse2Lanes16 {
    using Vec = __m128i;
    static constexpr int kPixels = 8;
    static Vec Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
    static void Store(void* p, Vec v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
    static Vec Set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
    static Vec And(Vec a, Vec b) { return _mm_and_si128(a, b); }
    static Vec Or(Vec a, Vec b) { return _mm_or_si128(a, b); }
    static Vec AndNot(Vec a, Vec b) { return _mm_andnot_si128(a, b); }
    static Vec Add16(Vec a, Vec b) { return _mm_add_epi16(a, b); }
    static Vec Sub16(Vec a, Vec b) { return _mm_sub_epi16(a, b); }
    static Vec MulLo16(Vec a, Vec b) { return _mm_mullo_epi16(a, b); }
    static Vec ShiftRight(Vec v, int n) { return _mm_srl_epi16(v, _mm_cvtsi32_si128(n)); }
    static Vec ShiftLeft(Vec v, int n) { return _mm_sll_epi16(v, _mm_cvtsi32_si128(n)); }
    // Sign-extending the low halves keeps the signed pack from saturating them.
    static Vec Colours(const uint32_t* from)
    {
        Vec a = Load(from), b = Load(from + 4);
        return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16), _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
    }
    static Vec Alphas(const uint32_t* from)
    {
        return _mm_packs_epi32(_mm_srli_epi32(Load(from), 24), _mm_srli_epi32(Load(from + 4), 24));
    }
    static Vec FirstLanes(int count)
    {
        return _mm_cmpgt_epi16(_mm_set1_epi16(static_cast<short>(count)), _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7));
    }
};

template <class L>
struct Surface16 {
    typename L::Vec mGreen, mFive;
    int mRedShift;
    explicit Surface16(bool green6)
        : mGreen(L::Set16(green6 ? 0x07E0 : 0x03E0)), mFive(L::Set16(0x1F)), mRedShift(green6 ? 11 : 10)
    {
    }
};

// A vector of native values laid over surface pixels d. Each channel times the weight (at most
// 32) stays within its 16-bit lane; green is scaled where it stands, as its mask times 32 fits.
template <class L>
inline typename L::Vec Blend16(const uint32_t* from, typename L::Vec d, const Surface16<L>& s)
{
    auto w = L::ShiftRight(L::Sub16(L::Set16(256), L::Alphas(from)), 3);
    auto blue = L::ShiftRight(L::MulLo16(L::And(d, s.mFive), w), 5);
    auto green = L::And(L::ShiftRight(L::MulLo16(L::And(d, s.mGreen), w), 5), s.mGreen);
    auto red = L::And(L::ShiftRight(d, s.mRedShift), s.mFive);
    red = L::ShiftLeft(L::ShiftRight(L::MulLo16(red, w), 5), s.mRedShift);
    return L::Add16(L::Colours(from), L::Or(L::Or(blue, green), red));
}

template <class L>
inline uint16_t BlendOne16(uint32_t D, uint16_t d, bool green6)
{
    const uint32_t green = green6 ? 0x07E0u : 0x03E0u;
    const int redShift = green6 ? 11 : 10;
    uint32_t w = (256 - (D >> 24)) >> 3;
    uint32_t scaled = (((d & 0x1Fu) * w) >> 5) | ((((d & green) * w) >> 5) & green)
        | (((((static_cast<uint32_t>(d) >> redShift) & 0x1Fu) * w) >> 5) << redShift);
    return static_cast<uint16_t>(D + scaled);
}

// count pixels of a run drawn, copied or blended; room (at least count) pixels of the row start
// at `to` and at `from`. A run shorter than a vector with a whole vector of room is worked on as
// one vector, the pixels past it written back as they were; in a longer run the last vector
// reaches back over pixels already done, worked out from the pixels as they were before.
template <class L, bool Blend>
inline void Run16(uint16_t* to, const uint32_t* from, int count, int room, const Surface16<L>& s)
{
    constexpr int kPixels = L::kPixels;
    auto work = [&](int at) { return Blend ? Blend16<L>(from + at, L::Load(to + at), s) : L::Colours(from + at); };
    if (count < kPixels) {
        if (room >= kPixels) {
            auto d = L::Load(to);
            auto run = L::FirstLanes(count);
            L::Store(to, L::Or(L::And(run, work(0)), L::AndNot(run, d)));
            return;
        }
        for (int i = 0; i < count; ++i)
            to[i] = Blend ? BlendOne16<L>(from[i], to[i], s.mRedShift == 11) : static_cast<uint16_t>(from[i]);
        return;
    }
    int at = count - kPixels;
    auto last = work(at);
    for (int i = 0; i < at; i += kPixels)
        L::Store(to + i, work(i));
    L::Store(to + at, last);
}

template <class L>
void Walk16(const Rows16& job, bool blend)
{
    const Surface16<L> s(job.mGreen6);
    const int width = job.mWidth;
    for (int y = 0; y < job.mHeight; ++y) {
        uint16_t* dest = job.mDest + y * job.mDestPitch;
        const uint32_t* native = job.mNative + y * job.mSourcePitch;
        const uint8_t* runs = job.mRuns + y * job.mSourcePitch;
        for (int i = 0; i < width;) {
            // As in Walk: a run's length is its first byte, cut to the row; its class its first
            // pixel's.
            int n = runs[i];
            n = n < 1 ? 1 : n > width - i ? width - i : n;
            uint32_t A = native[i] >> 24;
            if (A == 255 || (A != 0 && !blend))
                Run16<L, false>(dest + i, native + i, n, width - i, s);
            else if (A != 0)
                Run16<L, true>(dest + i, native + i, n, width - i, s);
            i += n;
        }
    }
}

// A row of class bytes turned into its run lengths, in place, from the right: a byte becomes 1
// where its class differs from the next one's, else the next one's count plus 1, at most 255.
// Blocks of 16 bytes go at once (SSE2, which every file here has): a block of one class that
// goes on into the next counts down from the next block's first count; any other block finds,
// in four doubling steps, how far each byte's class goes on.
template <class V>
void RunsOfRow(uint8_t* row, int width)
{
    const __m128i descending = _mm_setr_epi8(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m128i one = _mm_set1_epi8(1);
    // The class and the count of the byte right of the one at hand; no class is 0x55.
    uint32_t nextClass = 0x55, count = 0;
    const int blocks = width & ~15;
    for (int i = width - 1; i >= blocks; --i) {
        uint32_t c = row[i];
        count = c == nextClass ? (count < 255 ? count + 1 : 255) : 1;
        nextClass = c;
        row[i] = static_cast<uint8_t>(count);
    }
    for (int at = blocks - 16; at >= 0; at -= 16) {
        __m128i classes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at));
        __m128i next = _mm_or_si128(
            _mm_srli_si128(classes, 1), _mm_slli_si128(_mm_cvtsi32_si128(static_cast<int>(nextClass)), 15));
        __m128i same = _mm_cmpeq_epi8(classes, next);
        __m128i carry = _mm_set1_epi8(static_cast<char>(count));
        __m128i counts;
        if (_mm_movemask_epi8(same) == 0xFFFF) {
            counts = _mm_adds_epu8(carry, descending);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + at), counts);
            // The carry and the class go on without waiting for the vector (the whole block has
            // the next one's class).
            count = count < 255 - 16 ? count + 16 : 255;
            continue;
        } else {
            // How many of the bytes from each one on go on into the next, up to the block's end.
            __m128i on = _mm_and_si128(same, one);
            on = _mm_add_epi8(on, _mm_and_si128(_mm_cmpeq_epi8(on, one), _mm_srli_si128(on, 1)));
            on = _mm_add_epi8(on, _mm_and_si128(_mm_cmpeq_epi8(on, _mm_set1_epi8(2)), _mm_srli_si128(on, 2)));
            on = _mm_add_epi8(on, _mm_and_si128(_mm_cmpeq_epi8(on, _mm_set1_epi8(4)), _mm_srli_si128(on, 4)));
            on = _mm_add_epi8(on, _mm_and_si128(_mm_cmpeq_epi8(on, _mm_set1_epi8(8)), _mm_srli_si128(on, 8)));
            // Those reaching the block's end go on with the next block's count.
            __m128i reaches = _mm_cmpeq_epi8(on, descending);
            counts = _mm_or_si128(
                _mm_and_si128(reaches, _mm_adds_epu8(on, carry)), _mm_andnot_si128(reaches, _mm_add_epi8(on, one)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + at), counts);
        nextClass = static_cast<uint32_t>(_mm_cvtsi128_si32(classes)) & 0xFF;
        count = static_cast<uint32_t>(_mm_cvtsi128_si32(counts)) & 0xFF;
    }
}

template <class V>
DrawForms::AlphaFlags Build(const DrawForms::Job& job)
{
    if (job.mWidth <= 0 || job.mHeight <= 0)
        return {};
    constexpr int kBlock = 4 * V::kPixels; // one vector of alpha bytes
    const bool swap = job.mNative && job.mLayout->mRedShift == 0;
    const auto zero = V::Zero(), full = V::Set8(0xFF), one = V::Set8(1), two = V::Set8(2);
    auto anyTransparent = zero, anyTranslucent = zero;
    uint32_t transparent = 0, translucent = 0;
    for (int y = 0; y < job.mHeight; ++y) {
        size_t start = static_cast<size_t>(y) * static_cast<size_t>(job.mWidth);
        const uint32_t* in = job.mBits + start;
        uint32_t* native = job.mNative ? job.mNative + start : nullptr;
        uint8_t* classes = job.mAlphaRuns ? job.mAlphaRuns + start : nullptr;
        int x = 0;
        for (; x + kBlock <= job.mWidth; x += kBlock) {
            auto p0 = V::Load(in + x), p1 = V::Load(in + x + V::kPixels);
            auto p2 = V::Load(in + x + 2 * V::kPixels), p3 = V::Load(in + x + 3 * V::kPixels);
            if (native) {
                V::Store(native + x, V::Premultiply(p0, swap));
                V::Store(native + x + V::kPixels, V::Premultiply(p1, swap));
                V::Store(native + x + 2 * V::kPixels, V::Premultiply(p2, swap));
                V::Store(native + x + 3 * V::kPixels, V::Premultiply(p3, swap));
            }
            auto alpha = V::AlphaBytes(p0, p1, p2, p3);
            auto none = V::EqualBytes(alpha, zero), all = V::EqualBytes(alpha, full);
            anyTransparent = V::Or(anyTransparent, none);
            anyTranslucent = V::Or(anyTranslucent, V::AndNot(V::Or(none, all), full));
            // Class bytes, compared for equality only: transparent 1, opaque 2, translucent 0.
            if (classes)
                V::Store(classes + x, V::Or(V::And(none, one), V::And(all, two)));
        }
        for (; x < job.mWidth; ++x) {
            uint32_t h = in[x], a = h >> 24;
            transparent |= a == 0;
            translucent |= a - 1u < 254u;
            if (native)
                native[x] = PremultiplyOne<V>(h, swap);
            if (classes)
                classes[x] = a == 0 ? 1 : a == 255 ? 2 : 0;
        }
        // The row before is turned into runs now, not this one: this row's class bytes were
        // just stored a vector at a time, and reading them back in other widths would wait
        // for the stores to land.
        if (classes && y > 0)
            RunsOfRow<V>(classes - job.mWidth, job.mWidth);
    }
    if (job.mAlphaRuns)
        RunsOfRow<V>(
            job.mAlphaRuns + static_cast<size_t>(job.mHeight - 1) * static_cast<size_t>(job.mWidth), job.mWidth);
    transparent |= V::ByteMask(anyTransparent) != 0;
    translucent |= V::ByteMask(anyTranslucent) != 0;
    return {transparent != 0, translucent != 0};
}

template <class V>
void ColorRuns(const uint32_t* native, int width, int height, uint8_t* out)
{
    constexpr int kBlock = 4 * V::kPixels;
    for (int y = 0; y < height; ++y) {
        size_t start = static_cast<size_t>(y) * static_cast<size_t>(width);
        const uint32_t* in = native + start;
        uint8_t* classes = out + start;
        int x = 0;
        for (; x + kBlock <= width; x += kBlock)
            V::Store(classes + x,
                V::BlackBytes(V::Load(in + x), V::Load(in + x + V::kPixels), V::Load(in + x + 2 * V::kPixels),
                    V::Load(in + x + 3 * V::kPixels)));
        for (; x < width; ++x)
            classes[x] = (in[x] & 0xFFFFFFu) == 0 ? 0xFF : 0;
        // The row before, as in Build: this one's class bytes were just stored.
        if (y > 0)
            RunsOfRow<V>(classes - width, width);
    }
    if (height > 0)
        RunsOfRow<V>(out + static_cast<size_t>(height - 1) * static_cast<size_t>(width), width);
}

// A row worked on a vector at a time: pixels(source vector, surface vector) with the source's
// vector at column i from source(i); the last vector reaches back over pixels already done,
// worked out from the pixels as they were before any was written, as every result depends only
// on its own pixel's old values. Rows narrower than a vector go pixel by pixel through
// one(source pixel, surface pixel), the source's pixel at column i from sourceOne(i).
template <class V, typename Source, typename SourceOne, typename Pixels, typename One>
inline void VectorRow(uint32_t* dest, int count, Source source, SourceOne sourceOne, Pixels pixels, One one)
{
    if (count < V::kPixels) {
        for (int i = 0; i < count; ++i)
            dest[i] = one(sourceOne(i), dest[i]);
        return;
    }
    int at = count - V::kPixels;
    auto last = pixels(source(at), V::Load(dest + at));
    for (int i = 0; i < at; i += V::kPixels)
        V::Store(dest + i, pixels(source(i), V::Load(dest + i)));
    V::Store(dest + at, last);
}

// Four 16-bit lanes, repeated for every pixel of a vector widened to 16-bit lanes.
template <class V>
inline typename V::Vec Lanes16(uint16_t a, uint16_t b, uint16_t c, uint16_t d)
{
    return V::Set64(static_cast<uint64_t>(a) | static_cast<uint64_t>(b) << 16 | static_cast<uint64_t>(c) << 32
        | static_cast<uint64_t>(d) << 48);
}

// The additive form of a vector of premultiplied pixels over one of the surface's.
template <class V>
struct AddVectors {
    typename V::Vec mFactors, mColour = V::Set32(0x00FFFFFFu);
    explicit AddVectors(const AddFactors& f) : mFactors(Lanes16<V>(f.mByte[0], f.mByte[1], f.mByte[2], f.mByte[3])) { }
    typename V::Vec operator()(typename V::Vec D, typename V::Vec d) const
    {
        auto scaled = V::Narrow(
            V::Shr8(V::MulLo16(V::Widen(D, false), mFactors)), V::Shr8(V::MulLo16(V::Widen(D, true), mFactors)));
        auto sum = V::AddSat8(V::And(d, mColour), scaled);
        auto black = V::Equal32(V::And(D, mColour), V::Zero());
        return V::Or(V::And(black, d), V::AndNot(black, sum));
    }
};

// The additive rows of a job whose source pixels at row y, column i are read a vector at a
// time by source(y, i) and one by one by sourceOne(y, i).
template <class V, typename Job, typename Source, typename SourceOne>
void AddEachRow(const Job& job, const AddFactors& f, Source source, SourceOne sourceOne)
{
    const AddVectors<V> pixels(f);
    auto one = [&](uint32_t D, uint32_t d) { return AddOne<V>(D, d, f); };
    for (int y = 0; y < job.mHeight; ++y)
        VectorRow<V>(
            job.mDest + y * job.mDestPitch, job.mWidth, [&](int i) { return source(y, i); },
            [&](int i) { return sourceOne(y, i); }, pixels, one);
}

template <class V>
void Add(const Rows32& job, const AddFactors& f)
{
    auto at = [&](int y, int i) { return job.mNative + y * job.mSourcePitch + i; };
    AddEachRow<V>(
        job, f, [&](int y, int i) { return V::Load(at(y, i)); }, [&](int y, int i) { return *at(y, i); });
}

template <class V>
void AddIndexed(const Indexed32& job, const AddFactors& f)
{
    auto at = [&](int y, int i) { return job.mIndices + y * job.mSourcePitch + i; };
    AddEachRow<V>(
        job, f, [&](int y, int i) { return V::Gather(job.mPalette, at(y, i)); },
        [&](int y, int i) { return job.mPalette[*at(y, i)]; });
}

template <class V>
void TintedOver(uint32_t* dest, const uint32_t* argb, int count, const OverTint& t)
{
    auto lanes = Lanes16<V>;
    const auto alpha = lanes(t.mAlpha, t.mAlpha, t.mAlpha, t.mAlpha);
    const auto plus = lanes(t.mPlus[0], t.mPlus[1], t.mPlus[2], 0);
    const auto blueLane = lanes(0xFFFF, 0, 0, 0), redGreenLanes = lanes(0, 0xFFFF, 0xFFFF, 0);
    const auto colourLanes = lanes(0xFFFF, 0xFFFF, 0xFFFF, 0), one = lanes(1, 1, 1, 1),
               k256 = lanes(256, 256, 256, 256);
    auto half = [&](typename V::Vec p16, typename V::Vec d16) {
        auto k = V::Shr8(V::MulLo16(V::SubSat16(V::AlphaLanes(p16), one), alpha));
        auto x = V::MulLo16(p16, k);
        auto colour = V::Or(
            V::And(blueLane, V::Shr8(V::MulLo16(V::Shr8(x), plus))), V::And(redGreenLanes, V::MulHi16(x, plus)));
        if (t.mRedLow)
            colour = V::SwapRedBlue(colour);
        return V::And(colourLanes, V::Add16(colour, V::Shr8(V::MulLo16(d16, V::Sub16(k256, k)))));
    };
    auto pixels = [&](typename V::Vec p, typename V::Vec d) {
        return V::Narrow(half(V::Widen(p, false), V::Widen(d, false)), half(V::Widen(p, true), V::Widen(d, true)));
    };
    VectorRow<V>(
        dest, count, [&](int i) { return V::Load(argb + i); }, [&](int i) { return argb[i]; }, pixels,
        [&](uint32_t p, uint32_t d) { return TintedOverOne<V>(p, d, t); });
}

template <class V>
void Tinted(const Tinted32& t)
{
    using Vec = typename V::Vec;
    auto lanes = Lanes16<V>;
    const Vec alpha = lanes(t.mAlpha, t.mAlpha, t.mAlpha, t.mAlpha);
    const Vec factors = lanes(t.mFactor[0], t.mFactor[1], t.mFactor[2], 0);
    const Vec one = lanes(1, 1, 1, 1), k256 = lanes(256, 256, 256, 256);
    const Vec colourBytes = V::Set32(0x00FFFFFFu), alphaByte = V::Set32(0xFF000000u);
    // Each sum stays below 65536: a premultiplied channel is at most its alpha, and a factor at
    // most the colour's alpha. (A * alpha) / 255 is (x + 1 + (x >> 8)) >> 8 for x = A * alpha.
    auto half = [&](Vec D16, Vec d16) {
        Vec A = V::AlphaLanes(D16);
        Vec x = V::MulLo16(A, alpha);
        Vec W = V::Sub16(k256, V::Shr8(V::Add16(V::Add16(x, one), V::Shr8(x))));
        if (t.mScalesOpaque)
            W = V::Sub16(W, V::Shr8(V::Add16(A, one))); // 1 for A = 255 (then W is 1), else 0
        return V::Shr8(V::Add16(V::MulLo16(d16, W), V::MulLo16(D16, factors)));
    };
    auto pixels = [&](Vec D, Vec d) {
        Vec out = V::And(colourBytes,
            V::Narrow(half(V::Widen(D, false), V::Widen(d, false)), half(V::Widen(D, true), V::Widen(d, true))));
        Vec clear = V::Equal32(V::And(D, alphaByte), V::Zero());
        return V::Or(V::And(clear, d), V::AndNot(clear, out));
    };
    auto one_pixel = [&](uint32_t D, uint32_t d) { return TintedOne<V>(D, d, t); };
    for (int y = 0; y < t.mHeight; ++y) {
        uint32_t* dest = t.mDest + y * t.mDestPitch;
        if (t.mIndices) {
            const uint8_t* indices = t.mIndices + y * t.mSourcePitch;
            VectorRow<V>(
                dest, t.mWidth, [&](int i) { return V::Gather(t.mNative, indices + i); },
                [&](int i) { return t.mNative[indices[i]]; }, pixels, one_pixel);
        } else {
            const uint32_t* native = t.mNative + y * t.mSourcePitch;
            VectorRow<V>(
                dest, t.mWidth, [&](int i) { return V::Load(native + i); }, [&](int i) { return native[i]; }, pixels,
                one_pixel);
        }
    }
}

template <class V>
void TintedOverShifted(
    uint32_t* dest, const uint32_t* top, const uint32_t* bottom, int count, const ShiftWeights& w, const OverTint& t)
{
    if (count < V::kPixels) {
        for (int i = 0; i < count; ++i)
            dest[i] = TintedOverShiftedOne<V>(top + i, bottom + i, dest[i], w, t);
        return;
    }
    using Vec = typename V::Vec;
    auto lanes = Lanes16<V>;
    const Vec alpha = lanes(t.mAlpha, t.mAlpha, t.mAlpha, t.mAlpha);
    const Vec plus = lanes(t.mPlus[0], t.mPlus[1], t.mPlus[2], 0);
    const Vec weights[4] = {lanes(w.mW[0], w.mW[0], w.mW[0], w.mW[0]), lanes(w.mW[1], w.mW[1], w.mW[1], w.mW[1]),
        lanes(w.mW[2], w.mW[2], w.mW[2], w.mW[2]), lanes(w.mW[3], w.mW[3], w.mW[3], w.mW[3])};
    const Vec blueLane = lanes(0xFFFF, 0, 0, 0), redGreenLanes = lanes(0, 0xFFFF, 0xFFFF, 0);
    const Vec colourLanes = lanes(0xFFFF, 0xFFFF, 0xFFFF, 0), k256 = lanes(256, 256, 256, 256);
    // Every sum stays below 65536: the weights of a sample add up to at most 65536, so its k
    // add up to at most 255. The alpha lanes' sums wrap, and are cleared at the end.
    auto half = [&](const Vec(&p16)[4], Vec d16) {
        Vec total = V::Zero(), sum = V::Zero();
        for (int i = 0; i < 4; ++i) {
            Vec k = V::Shr8(V::MulLo16(V::MulHi16(V::AlphaLanes(p16[i]), weights[i]), alpha));
            total = V::Add16(total, k);
            sum = V::Add16(sum, V::MulLo16(p16[i], k));
        }
        Vec colour = V::Or(
            V::And(blueLane, V::Shr8(V::MulLo16(V::Shr8(sum), plus))), V::And(redGreenLanes, V::MulHi16(sum, plus)));
        if (t.mRedLow)
            colour = V::SwapRedBlue(colour);
        return V::And(colourLanes, V::Add16(colour, V::Shr8(V::MulLo16(d16, V::Sub16(k256, total)))));
    };
    auto pixels = [&](int i, Vec d) {
        const Vec p[4] = {V::Load(top + i), V::Load(top + i + 1), V::Load(bottom + i), V::Load(bottom + i + 1)};
        const Vec low[4] = {V::Widen(p[0], false), V::Widen(p[1], false), V::Widen(p[2], false), V::Widen(p[3], false)};
        const Vec high[4] = {V::Widen(p[0], true), V::Widen(p[1], true), V::Widen(p[2], true), V::Widen(p[3], true)};
        return V::Narrow(half(low, V::Widen(d, false)), half(high, V::Widen(d, true)));
    };
    // As VectorRow: the last vector worked out first from the pixels as they were.
    int at = count - V::kPixels;
    Vec last = pixels(at, V::Load(dest + at));
    for (int i = 0; i < at; i += V::kPixels)
        V::Store(dest + i, pixels(i, V::Load(dest + i)));
    V::Store(dest + at, last);
}

template <class V>
constexpr Table MakeTable(const char* name)
{
    return {name, Copy<V>, Walk<V>, Walk16<typename V::Lanes16>, Build<V>, ColorRuns<V>, Add<V>, AddIndexed<V>,
        TintedOver<V>, Tinted<V>, TintedOverShifted<V>};
}

} // namespace Impl
} // namespace PixelKernels
} // namespace Engine
