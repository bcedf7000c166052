#include "engine/graphics/AlphaKinds.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {

namespace {

// Pixels looked at between two checks of whether both kinds were seen.
constexpr size_t kBlock = 256;

// The kinds seen in pixels[start, end) set `transparent` and `translucent` to 1; groups of sixteen
// pixels go four vectors at a time, the rest one pixel at a time.
void AddKinds(const uint32_t* pixels, size_t start, size_t end, uint32_t& transparent, uint32_t& translucent)
{
    size_t i = start;
#if defined(__SSE2__)
    const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    __m128i clear = zero, soft = zero;
    for (; i + 16 <= end; i += 16) {
        for (size_t k = 0; k < 16; k += 4) {
            const __m128i a = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i + k)), alphas);
            const __m128i none = _mm_cmpeq_epi32(a, zero);
            const __m128i full = _mm_cmpeq_epi32(a, alphas);
            clear = _mm_or_si128(clear, none);
            soft = _mm_or_si128(soft, _mm_andnot_si128(_mm_or_si128(none, full), alphas));
        }
    }
    transparent |= static_cast<uint32_t>(_mm_movemask_epi8(clear) != 0);
    translucent |= static_cast<uint32_t>(_mm_movemask_epi8(soft) != 0);
#endif
    for (; i < end; ++i) {
        const uint32_t a = pixels[i] >> 24;
        transparent |= static_cast<uint32_t>(a == 0);
        translucent |= static_cast<uint32_t>(a - 1u < 254u);
    }
}

} // namespace

AlphaKinds FindAlphaKinds(const uint32_t* pixels, size_t count)
{
    uint32_t transparent = 0, translucent = 0;
    for (size_t start = 0; start < count && (transparent & translucent) == 0; start += kBlock)
        AddKinds(pixels, start, std::min(count, start + kBlock), transparent, translucent);
    return {transparent != 0, translucent != 0};
}

} // namespace Engine
