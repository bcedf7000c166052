// The AVX-512 table of the pixel kernels: the AVX2 table with its row copy done a whole 64-byte
// register at a time, the end of each row by a masked load and store. A small opaque picture's
// rows take half the instructions of the AVX2 copy. Only the functions marked for AVX-512 are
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

} // namespace

const Table* Avx512()
{
    static const Table table = [] {
        const Table* base = Avx2();
        Table made = base ? *base : Sse2();
        made.mName = "AVX-512";
        made.mCopy = Copy;
        return made;
    }();
    return &table;
}
#else
const Table* Avx512() { return nullptr; }
#endif

} // namespace PixelKernels
} // namespace Engine
