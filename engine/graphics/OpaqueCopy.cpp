#include "engine/graphics/OpaqueCopy.h"

#include <cstddef>
#include <cstdint>
#include <emmintrin.h>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define BRAKKEN_OPAQUE_COPY_WIDE 1
#include <immintrin.h>
#endif

namespace Engine {
namespace OpaqueCopy {
namespace {

// A row shorter than a vector of four, pixel by pixel.
inline void ShortRow(uint32_t* to, const uint32_t* from, int count)
{
    for (int i = 0; i < count; ++i)
        to[i] = from[i] & 0x00FFFFFFu;
}

// Four pixels a vector. A row's end that fills no whole vector is written by the row's last
// vector, reaching back over pixels already written: the copy gives them the same values.
void CopySse2(const PixelKernels::Rows32& job)
{
    const __m128i keep = _mm_set1_epi32(0x00FFFFFF);
    uint32_t* to = job.mDest;
    const uint32_t* from = job.mNative;
    const ptrdiff_t toPitch = job.mDestPitch, fromPitch = job.mSourcePitch;
    const int width = job.mWidth;
    auto load
        = [&](const uint32_t* p) { return _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), keep); };
    auto store = [](uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
    for (int y = job.mHeight; y > 0; --y, to += toPitch, from += fromPitch) {
        if (width < 4) {
            ShortRow(to, from, width);
            continue;
        }
        int i = 0;
        for (; i + 16 <= width; i += 16) {
            __m128i a = load(from + i), b = load(from + i + 4), c = load(from + i + 8), d = load(from + i + 12);
            store(to + i, a);
            store(to + i + 4, b);
            store(to + i + 8, c);
            store(to + i + 12, d);
        }
        for (; i + 4 <= width; i += 4)
            store(to + i, load(from + i));
        if (i < width)
            store(to + width - 4, load(from + width - 4));
    }
}

#if defined(BRAKKEN_OPAQUE_COPY_WIDE)
// Count vectors of eight pixels from `from` to `to`, all read before the first is written.
template <int Count>
__attribute__((target("avx2"), always_inline)) inline void Group(uint32_t* to, const uint32_t* from, __m256i keep)
{
    __m256i v[Count];
#pragma GCC unroll 8
    for (int k = 0; k < Count; ++k)
        v[k] = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 8 * k)), keep);
#pragma GCC unroll 8
    for (int k = 0; k < Count; ++k)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 8 * k), v[k]);
}

// Eight pixels a vector, 64 pixels (eight vectors, a 64-pixel sprite's whole row) a group.
__attribute__((target("avx2"))) void CopyAvx2(const PixelKernels::Rows32& job)
{
    const __m256i keep = _mm256_set1_epi32(0x00FFFFFF);
    uint32_t* to = job.mDest;
    const uint32_t* from = job.mNative;
    const ptrdiff_t toPitch = job.mDestPitch, fromPitch = job.mSourcePitch;
    const int width = job.mWidth;
    for (int y = job.mHeight; y > 0; --y, to += toPitch, from += fromPitch) {
        if (width < 8) {
            if (width < 4) {
                ShortRow(to, from, width);
                continue;
            }
            // Four to seven pixels: two vectors of four, overlapping.
            const __m128i k = _mm256_castsi256_si128(keep);
            __m128i a = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), k);
            __m128i b = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + width - 4)), k);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), a);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + width - 4), b);
            continue;
        }
        int i = 0;
        for (; i + 64 <= width; i += 64)
            Group<8>(to + i, from + i, keep);
        if (i + 32 <= width) {
            Group<4>(to + i, from + i, keep);
            i += 32;
        }
        if (i + 16 <= width) {
            Group<2>(to + i, from + i, keep);
            i += 16;
        }
        if (i + 8 <= width) {
            Group<1>(to + i, from + i, keep);
            i += 8;
        }
        if (i < width)
            Group<1>(to + width - 8, from + width - 8, keep);
    }
}

// Count registers of sixteen pixels from `from` to `to`, all read before the first is written.
template <int Count>
__attribute__((target("avx512f"), always_inline)) inline void Group16(uint32_t* to, const uint32_t* from, __m512i keep)
{
    __m512i v[Count];
#pragma GCC unroll 4
    for (int k = 0; k < Count; ++k)
        v[k] = _mm512_and_si512(_mm512_loadu_si512(from + 16 * k), keep);
#pragma GCC unroll 4
    for (int k = 0; k < Count; ++k)
        _mm512_storeu_si512(to + 16 * k, v[k]);
}

// Sixteen pixels a register, 64 pixels (four registers, a 64-pixel sprite's whole row) a group:
// half the stores of the AVX2 form, each a whole line of the surface where the row starts on
// one. The pixels past the last whole register go by a masked load and store.
__attribute__((target("avx512f"))) void CopyAvx512(const PixelKernels::Rows32& job)
{
    const __m512i keep = _mm512_set1_epi32(0x00FFFFFF);
    uint32_t* to = job.mDest;
    const uint32_t* from = job.mNative;
    const ptrdiff_t toPitch = job.mDestPitch, fromPitch = job.mSourcePitch;
    const int width = job.mWidth;
    const int whole = width & ~15;
    const __mmask16 rest = static_cast<__mmask16>((1u << (width - whole)) - 1u);
    for (int y = job.mHeight; y > 0; --y, to += toPitch, from += fromPitch) {
        int i = 0;
        for (; i + 64 <= whole; i += 64)
            Group16<4>(to + i, from + i, keep);
        if (i + 32 <= whole) {
            Group16<2>(to + i, from + i, keep);
            i += 32;
        }
        if (i < whole)
            Group16<1>(to + i, from + i, keep);
        if (rest)
            _mm512_mask_storeu_epi32(
                to + whole, rest, _mm512_and_si512(_mm512_maskz_loadu_epi32(rest, from + whole), keep));
    }
}
#endif

} // namespace

Rows Chosen()
{
#if defined(BRAKKEN_OPAQUE_COPY_WIDE)
    static const Rows chosen = __builtin_cpu_supports("avx512f") ? CopyAvx512
        : __builtin_cpu_supports("avx2")                         ? CopyAvx2
                                                                 : CopySse2;
    return chosen;
#else
    return CopySse2;
#endif
}

const Rows* Available(int& count)
{
#if defined(BRAKKEN_OPAQUE_COPY_WIDE)
    static const Rows forms[3] = {CopySse2, CopyAvx2, CopyAvx512};
    count = __builtin_cpu_supports("avx512f") ? 3 : __builtin_cpu_supports("avx2") ? 2 : 1;
#else
    static const Rows forms[1] = {CopySse2};
    count = 1;
#endif
    return forms;
}

} // namespace OpaqueCopy
} // namespace Engine
