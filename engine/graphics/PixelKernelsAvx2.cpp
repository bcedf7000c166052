// The AVX2 table of the pixel kernels. This file alone is built with AVX2 (its CMakeLists
// entry); everything it defines is its own, and the program takes its table only on a
// processor that runs AVX2.
#include "engine/graphics/PixelKernels.h"

#if defined(__AVX2__)
#include "engine/graphics/PixelKernelsImpl.h"

#include <immintrin.h>
#endif

namespace Engine {
namespace PixelKernels {

#if defined(__AVX2__)
namespace {

// The 16-bit walk's lanes: sixteen surface pixels a vector, from two vectors of native values.
struct Avx2Lanes16 {
    using Vec = __m256i;
    static constexpr int kPixels = 16;
    static Vec Load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
    static void Store(void* p, Vec v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
    static Vec Set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    static Vec And(Vec a, Vec b) { return _mm256_and_si256(a, b); }
    static Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
    static Vec AndNot(Vec a, Vec b) { return _mm256_andnot_si256(a, b); }
    static Vec Add16(Vec a, Vec b) { return _mm256_add_epi16(a, b); }
    static Vec Sub16(Vec a, Vec b) { return _mm256_sub_epi16(a, b); }
    static Vec MulLo16(Vec a, Vec b) { return _mm256_mullo_epi16(a, b); }
    static Vec ShiftRight(Vec v, int n) { return _mm256_srl_epi16(v, _mm_cvtsi32_si128(n)); }
    static Vec ShiftLeft(Vec v, int n) { return _mm256_sll_epi16(v, _mm_cvtsi32_si128(n)); }
    // Packing works within each 128-bit half: the quarters come out as a0 b0 a1 b1 and are put
    // back in order.
    static Vec InOrder(Vec packed) { return _mm256_permute4x64_epi64(packed, 0xD8); }
    static Vec Colours(const uint32_t* from)
    {
        Vec a = Load(from), b = Load(from + 8);
        return InOrder(_mm256_packs_epi32(
            _mm256_srai_epi32(_mm256_slli_epi32(a, 16), 16), _mm256_srai_epi32(_mm256_slli_epi32(b, 16), 16)));
    }
    static Vec Alphas(const uint32_t* from)
    {
        return InOrder(_mm256_packs_epi32(_mm256_srli_epi32(Load(from), 24), _mm256_srli_epi32(Load(from + 8), 24)));
    }
    static Vec FirstLanes(int count)
    {
        return _mm256_cmpgt_epi16(_mm256_set1_epi16(static_cast<short>(count)),
            _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    }
};

struct Avx2Vectors {
    using Vec = __m256i;
    static constexpr int kPixels = 8;
    using Lanes16 = Avx2Lanes16;

    static Vec Load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
    static void Store(void* p, Vec v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
    static Vec Set32(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
    static Vec Set8(uint8_t v) { return _mm256_set1_epi8(static_cast<char>(v)); }
    static Vec And(Vec a, Vec b) { return _mm256_and_si256(a, b); }
    static Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
    static Vec AndNot(Vec a, Vec b) { return _mm256_andnot_si256(a, b); }
    static Vec Zero() { return _mm256_setzero_si256(); }
    static Vec EqualBytes(Vec a, Vec b) { return _mm256_cmpeq_epi8(a, b); }
    static uint32_t ByteMask(Vec v) { return static_cast<uint32_t>(_mm256_movemask_epi8(v)); }

    static Vec AlphaLanes(Vec p16) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(p16, 0xFF), 0xFF); }

    // Unpacking and packing both work within each 128-bit half, so the pixels keep their order.
    static Vec Premultiply(Vec v, bool swap)
    {
        const Vec zero = _mm256_setzero_si256();
        const Vec one = _mm256_setr_epi16(1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0);
        const Vec alphaLane = _mm256_setr_epi16(0, 0, 0, 256, 0, 0, 0, 256, 0, 0, 0, 256, 0, 0, 0, 256);
        const Vec colourLanes = _mm256_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0);
        auto half = [&](Vec p) {
            Vec k = _mm256_or_si256(_mm256_and_si256(_mm256_add_epi16(AlphaLanes(p), one), colourLanes), alphaLane);
            Vec q = _mm256_srli_epi16(_mm256_mullo_epi16(p, k), 8);
            return swap ? _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(q, 0xC6), 0xC6) : q;
        };
        return _mm256_packus_epi16(half(_mm256_unpacklo_epi8(v, zero)), half(_mm256_unpackhi_epi8(v, zero)));
    }

    static Vec BlendOver(Vec D, Vec d)
    {
        const Vec zero = _mm256_setzero_si256(), k256 = _mm256_set1_epi16(256);
        auto half = [&](Vec D16, Vec d16) {
            return _mm256_add_epi16(
                D16, _mm256_srli_epi16(_mm256_mullo_epi16(d16, _mm256_sub_epi16(k256, AlphaLanes(D16))), 8));
        };
        Vec blended = _mm256_packus_epi16(half(_mm256_unpacklo_epi8(D, zero), _mm256_unpacklo_epi8(d, zero)),
            half(_mm256_unpackhi_epi8(D, zero), _mm256_unpackhi_epi8(d, zero)));
        return _mm256_and_si256(blended, _mm256_set1_epi32(0x00FFFFFF));
    }

    static Vec Widen(Vec v, bool high)
    {
        return high ? _mm256_unpackhi_epi8(v, _mm256_setzero_si256()) : _mm256_unpacklo_epi8(v, _mm256_setzero_si256());
    }
    // Packing undoes the widening within each 128-bit half, so the pixels keep their order.
    static Vec Narrow(Vec low, Vec high) { return _mm256_packus_epi16(low, high); }
    static Vec MulLo16(Vec a, Vec b) { return _mm256_mullo_epi16(a, b); }
    static Vec MulHi16(Vec a, Vec b) { return _mm256_mulhi_epu16(a, b); }
    static Vec Shr8(Vec v) { return _mm256_srli_epi16(v, 8); }
    static Vec Add16(Vec a, Vec b) { return _mm256_add_epi16(a, b); }
    static Vec Sub16(Vec a, Vec b) { return _mm256_sub_epi16(a, b); }
    static Vec SubSat16(Vec a, Vec b) { return _mm256_subs_epu16(a, b); }
    static Vec Set64(uint64_t v) { return _mm256_set1_epi64x(static_cast<long long>(v)); }
    static Vec AddSat8(Vec a, Vec b) { return _mm256_adds_epu8(a, b); }
    static Vec Equal32(Vec a, Vec b) { return _mm256_cmpeq_epi32(a, b); }
    static Vec SwapRedBlue(Vec v) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xC6), 0xC6); }
    // Eight loads: quicker than the gather instruction on some processors, and never slower by much.
    static Vec Gather(const uint32_t* palette, const uint8_t* indices)
    {
        auto at = [&](int i) { return static_cast<int>(palette[indices[i]]); };
        return _mm256_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
    }

    static Vec FirstLanes(int count)
    {
        return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    }

    // Packing works within each half: the four-byte groups come out as a0 b0 c0 d0 a1 b1 c1 d1
    // (halves of a, b, c, d) and are put back in order.
    static Vec InOrder(Vec packed)
    {
        return _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    }

    static Vec AlphaBytes(Vec a, Vec b, Vec c, Vec d)
    {
        return InOrder(_mm256_packus_epi16(_mm256_packs_epi32(_mm256_srli_epi32(a, 24), _mm256_srli_epi32(b, 24)),
            _mm256_packs_epi32(_mm256_srli_epi32(c, 24), _mm256_srli_epi32(d, 24))));
    }

    static Vec BlackBytes(Vec a, Vec b, Vec c, Vec d)
    {
        const Vec colour = _mm256_set1_epi32(0x00FFFFFF), zero = _mm256_setzero_si256();
        auto black = [&](Vec v) { return _mm256_cmpeq_epi32(_mm256_and_si256(v, colour), zero); };
        return InOrder(
            _mm256_packs_epi16(_mm256_packs_epi32(black(a), black(b)), _mm256_packs_epi32(black(c), black(d))));
    }
};

constexpr Table kAvx2 = Impl::MakeTable<Avx2Vectors>("AVX2");

} // namespace

const Table* Avx2() { return &kAvx2; }
#else
const Table* Avx2() { return nullptr; }
#endif

} // namespace PixelKernels
} // namespace Engine
