// The AVX-512 table of the pixel kernels: the AVX2 table with its row copy and its alpha walk
// done a whole 64-byte register at a time, the end of each row by a masked load and store. A
// small opaque picture's rows take half the instructions of the AVX2 copy; the walk needs no
// runs, as the store's mask leaves the transparent pixels out, so that a sprite's rims and edges
// cost no more than its body. Only the functions marked for AVX-512 (with its 16-bit lanes) are
// built with its instructions; the program takes the table only on a processor that runs them.
#include "engine/graphics/PixelKernels.h"

#include <cstddef>
#include <cstdint>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define BRAKKEN_AVX512_KERNELS 1
#include <immintrin.h>
#endif

namespace Engine {
namespace PixelKernels {

#if defined(BRAKKEN_AVX512_KERNELS)
namespace {

__attribute__((target("avx512f"))) void CopyRows(
    uint32_t* dest, ptrdiff_t destPitch, const uint32_t* native, ptrdiff_t sourcePitch, int width, int height)
{
    const __m512i keep = _mm512_set1_epi32(0x00FFFFFF);
    const int whole = width & ~15;
    // The pixels past the last whole register, as a mask of lanes (none when there are none).
    const __mmask16 last = static_cast<__mmask16>((1u << (width - whole)) - 1u);
    for (int y = height; y > 0; --y, dest += destPitch, native += sourcePitch) {
        for (int i = 0; i < whole; i += 16)
            _mm512_storeu_si512(dest + i, _mm512_and_si512(_mm512_loadu_si512(native + i), keep));
        if (last)
            _mm512_mask_storeu_epi32(
                dest + whole, last, _mm512_and_si512(_mm512_maskz_loadu_epi32(last, native + whole), keep));
    }
}

void Copy(const Rows32& job)
{
    CopyRows(job.mDest, job.mDestPitch, job.mNative, job.mSourcePitch, job.mWidth, job.mHeight);
}

// Sixteen premultiplied pixels D laid over the surface's d: D + ((d * (256 - A)) >> 8) per
// channel, top byte 0. Each channel's product fits its 16-bit lane where it stands (red and blue
// in the lanes of the pixel's low and high half, green shifted down into the low one), and the
// sum stays within its byte: a premultiplied channel is at most its alpha A, and the surface's
// share at most 255 - A.
__attribute__((target("avx512f,avx512bw"))) inline __m512i BlendOver16(__m512i D, __m512i d)
{
    const __m512i redBlue = _mm512_set1_epi32(0x00FF00FF), green = _mm512_set1_epi32(0x0000FF00);
    // (The shifts by all lanes' mask: the unmasked forms start from an undefined vector, which
    // the compiler takes for one read uninitialised.)
    const __m512i k32 = _mm512_sub_epi32(_mm512_set1_epi32(256), _mm512_maskz_srli_epi32(0xFFFF, D, 24));
    const __m512i k = _mm512_or_si512(k32, _mm512_maskz_slli_epi32(0xFFFF, k32, 16));
    const __m512i rb = _mm512_srli_epi16(_mm512_mullo_epi16(_mm512_and_si512(d, redBlue), k), 8);
    const __m512i g = _mm512_and_si512(_mm512_mullo_epi16(_mm512_srli_epi16(d, 8), k), green);
    return _mm512_and_si512(_mm512_add_epi32(_mm512_add_epi32(D, rb), g), _mm512_set1_epi32(0x00FFFFFF));
}

// Sixteen pixels of a row from `lanes`, the walk's step without the run table: the pixels of
// alpha 0 are left out of the store by its mask, and the others are laid over the surface (an
// opaque pixel's surface share is 0, so it comes out copied) or copied. Sixteen opaque pixels go
// without reading the surface, and sixteen transparent ones are passed by.
__attribute__((target("avx512f,avx512bw"))) inline void WalkStep(
    uint32_t* to, const uint32_t* from, __mmask16 lanes, bool blend)
{
    const __m512i alpha = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    const __m512i D = _mm512_maskz_loadu_epi32(lanes, from);
    const __mmask16 shown = _mm512_mask_test_epi32_mask(lanes, D, alpha);
    if (shown == 0)
        return;
    const __mmask16 opaque = _mm512_mask_cmpeq_epi32_mask(shown, _mm512_and_si512(D, alpha), alpha);
    if (opaque == shown || !blend)
        _mm512_mask_storeu_epi32(to, shown, _mm512_and_si512(D, _mm512_set1_epi32(0x00FFFFFF)));
    else
        _mm512_mask_storeu_epi32(to, shown, BlendOver16(D, _mm512_maskz_loadu_epi32(shown, to)));
}

__attribute__((target("avx512f,avx512bw"))) void WalkRows(uint32_t* dest, ptrdiff_t destPitch, const uint32_t* native,
    ptrdiff_t sourcePitch, int width, int height, bool blend)
{
    const int whole = width & ~15;
    const __mmask16 last = static_cast<__mmask16>((1u << (width - whole)) - 1u);
    for (int y = height; y > 0; --y, dest += destPitch, native += sourcePitch) {
        for (int i = 0; i < whole; i += 16)
            WalkStep(dest + i, native + i, 0xFFFF, blend);
        if (last)
            WalkStep(dest + whole, native + whole, last, blend);
    }
}

void Walk(const Rows32& job, bool blend)
{
    WalkRows(job.mDest, job.mDestPitch, job.mNative, job.mSourcePitch, job.mWidth, job.mHeight, blend);
}

} // namespace

const Table* Avx512()
{
    static const Table table = [] {
        const Table* base = Avx2();
        Table made = base ? *base : Sse2();
        made.mName = "AVX-512";
        made.mCopy = Copy;
        made.mWalk = Walk;
        made.mWalkReadsRuns = false;
        return made;
    }();
    return &table;
}
#else
const Table* Avx512() { return nullptr; }
#endif

} // namespace PixelKernels
} // namespace Engine
