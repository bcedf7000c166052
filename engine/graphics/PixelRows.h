#pragma once

// Whole-row forms of the commonest pixel work of fills and blits: fills, copies that keep some
// bits of each word, and a translucent colour over a row. They give exactly the
// results of the one-pixel loops beside them, written with SSE2 (part of every x86-64 target) so
// that their speed does not hang on the compiler's vectoriser; other targets take the loops.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {
namespace PixelRows {

#if defined(__SSE2__)
inline __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void Store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_PIXEL_ROWS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_PIXEL_ROWS_SANITIZED 1
#endif
#endif
// The address sanitizer does not see the stores of the string instruction: its builds take the
// vector loop, whose every store it checks.
#if !defined(ENGINE_PIXEL_ROWS_SANITIZED)
#define ENGINE_PIXEL_ROWS_STRING_STORE 1
#endif
#endif

#if defined(ENGINE_PIXEL_ROWS_STRING_STORE)
// From this many bytes on a fill is written by the processor's string store. For a long run the
// processor writes whole cache lines without reading them first, where the vector loop has each
// line it writes read into the cache (a picture's worth of lines that are no longer there: an
// 800 x 600 fill took about a fifth longer so). The C library's memset takes the same road for
// long runs; rows of a picture, a few kilobytes each, keep the vector loop.
constexpr size_t kStringStoreBytes = size_t{32} << 10;

template <typename Pixel>
inline void StringStore(Pixel* to, size_t count, Pixel value)
{
    if constexpr (sizeof(Pixel) == 4)
        __asm__ volatile("rep stosl" : "+D"(to), "+c"(count) : "a"(value) : "memory");
    else
        __asm__ volatile("rep stosw" : "+D"(to), "+c"(count) : "a"(value) : "memory");
}
#endif

// count pixels (16- or 32-bit) of value.
template <typename Pixel>
inline void Fill(Pixel* to, size_t count, Pixel value)
{
    static_assert(sizeof(Pixel) == 2 || sizeof(Pixel) == 4);
    constexpr uint32_t kEveryByte = sizeof(Pixel) == 4 ? 0x01010101u : 0x0101u;
    if ((value & 0xFFu) * kEveryByte == value) {
        std::memset(to, static_cast<int>(value & 0xFF), count * sizeof(Pixel));
        return;
    }
#if defined(ENGINE_PIXEL_ROWS_STRING_STORE)
    if (count * sizeof(Pixel) >= kStringStoreBytes) {
        StringStore(to, count, value);
        return;
    }
#endif
    size_t i = 0;
#if defined(__SSE2__)
    constexpr size_t kLanes = 16 / sizeof(Pixel);
    const __m128i v
        = sizeof(Pixel) == 4 ? _mm_set1_epi32(static_cast<int>(value)) : _mm_set1_epi16(static_cast<short>(value));
    for (; i + 2 * kLanes <= count; i += 2 * kLanes) {
        Store(to + i, v);
        Store(to + i + kLanes, v);
    }
    for (; i + kLanes <= count; i += kLanes)
        Store(to + i, v);
#endif
    for (; i < count; ++i)
        to[i] = value;
}

// to[i] = from[i] AND keep.
inline void CopyMasked32(uint32_t* to, const uint32_t* from, size_t count, uint32_t keep)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i k = _mm_set1_epi32(static_cast<int>(keep));
    for (; i + 8 <= count; i += 8) {
        __m128i a = Load(from + i), b = Load(from + i + 4);
        Store(to + i, _mm_and_si128(a, k));
        Store(to + i + 4, _mm_and_si128(b, k));
    }
    for (; i + 4 <= count; i += 4)
        Store(to + i, _mm_and_si128(Load(from + i), k));
#endif
    for (; i < count; ++i)
        to[i] = from[i] & keep;
}

// to[i] = the low 16 bits of from[i].
inline void CopyLow16(uint16_t* to, const uint32_t* from, size_t count)
{
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= count; i += 8) {
        // Sign-extending the low halves keeps the signed pack from saturating them.
        __m128i a = _mm_srai_epi32(_mm_slli_epi32(Load(from + i), 16), 16);
        __m128i b = _mm_srai_epi32(_mm_slli_epi32(Load(from + i + 4), 16), 16);
        Store(to + i, _mm_packs_epi32(a, b));
    }
#endif
    for (; i < count; ++i)
        to[i] = static_cast<uint16_t>(from[i]);
}

// A premultiplied word D (the alpha A in the top byte, 8-bit channels below it) laid over a
// 32-bit surface pixel d: each channel becomes D_c + ((d_c * (256 - A)) >> 8), the top byte 0.
// The sum never passes 255: D_c is at most (255 * (A + 1)) >> 8.
inline uint32_t BlendPremultiplied32(uint32_t D, uint32_t d)
{
    uint32_t k = 256 - (D >> 24);
    return (D + ((((d & 0x00FF00FFu) * k) >> 8) & 0x00FF00FFu) + ((((d & 0x0000FF00u) * k) >> 8) & 0x0000FF00u))
        & 0x00FFFFFFu;
}

// A translucent colour over a run of 32-bit surface pixels of 8-bit channels: each channel
// becomes solid_c + ((d_c * keep) >> 8), keep at most 256, the top byte 0. solid holds the
// colour's own part of each channel, and no sum passes 255.
inline void FadeRun32(uint32_t* to, size_t count, uint32_t solid, uint32_t keep)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i weight = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(solid & 0x00FFFFFFu)), zero);
    auto half = [&](__m128i d16) { return _mm_add_epi16(colour, _mm_srli_epi16(_mm_mullo_epi16(d16, weight), 8)); };
    const __m128i channels = _mm_set1_epi32(0x00FFFFFF);
    for (; i + 4 <= count; i += 4) {
        __m128i d = Load(to + i);
        __m128i lo = half(_mm_unpacklo_epi8(d, zero)), hi = half(_mm_unpackhi_epi8(d, zero));
        Store(to + i, _mm_and_si128(_mm_packus_epi16(lo, hi), channels));
    }
#endif
    for (; i < count; ++i) {
        uint32_t d = to[i];
        uint32_t sum = solid;
        for (uint32_t m : {0xFF0000u, 0xFF00u, 0xFFu})
            sum += (((d & m) * keep) >> 8) & m;
        to[i] = sum & 0x00FFFFFFu;
    }
}

// Premultiplied native values D (the 16-bit colour in the low half, the alpha A in the top byte)
// laid over a row of 16-bit surface pixels d of the channel masks mask[0..2] (each at most 8 bits
// wide): A = 0 leaves d alone, A = 255 writes D's colour, any other A writes
// D + the sum over the masks of (((d & m) * (256 - A)) >> 8) & m, cut to 16 bits.
inline uint16_t Over16(uint32_t D, uint32_t d, const uint32_t mask[3])
{
    uint32_t A = D >> 24;
    if (A == 0)
        return static_cast<uint16_t>(d);
    if (A == 255)
        return static_cast<uint16_t>(D);
    uint32_t k = 256 - A, sum = D;
    for (int i = 0; i < 3; ++i)
        sum += (((d & mask[i]) * k) >> 8) & mask[i];
    return static_cast<uint16_t>(sum);
}

inline void OverRow16(uint16_t* to, const uint32_t* from, size_t count, const uint32_t mask[3])
{
    size_t i = 0;
#if defined(__SSE2__)
    // A channel of 8 bits or less times 256 - A (at most 255 here) shifted right by 8 is the high
    // half of its product with (256 - A) << 8, which fits a 16-bit lane.
    const __m128i m0 = _mm_set1_epi16(static_cast<short>(mask[0])), m1 = _mm_set1_epi16(static_cast<short>(mask[1])),
                  m2 = _mm_set1_epi16(static_cast<short>(mask[2]));
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), k256 = _mm_set1_epi16(256);
    for (; i + 8 <= count; i += 8) {
        __m128i a = Load(from + i), b = Load(from + i + 4);
        // Sign-extending the low halves keeps the signed pack from saturating them.
        __m128i colour
            = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16), _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
        __m128i alpha = _mm_packs_epi32(_mm_srli_epi32(a, 24), _mm_srli_epi32(b, 24));
        __m128i d = Load(to + i);
        __m128i weight = _mm_slli_epi16(_mm_sub_epi16(k256, alpha), 8);
        auto channel = [&](__m128i m) { return _mm_and_si128(_mm_mulhi_epu16(_mm_and_si128(d, m), weight), m); };
        __m128i scaled = _mm_add_epi16(_mm_add_epi16(channel(m0), channel(m1)), channel(m2));
        __m128i opaque = _mm_cmpeq_epi16(alpha, full);
        __m128i over = _mm_add_epi16(colour, _mm_andnot_si128(opaque, scaled));
        __m128i clear = _mm_cmpeq_epi16(alpha, zero);
        Store(to + i, _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, over)));
    }
#endif
    for (; i < count; ++i)
        to[i] = Over16(from[i], to[i], mask);
}

// Native values D added to a row of 16-bit surface pixels d whose channel i is bits[i] wide at
// shift[i]: a D whose colour (its low 24 bits) is black leaves d alone; any other sets each
// channel to the sum of both, at most the channel's largest value, and clears the bits of no
// channel.
inline uint16_t Add16(uint32_t D, uint32_t d, const int shift[3], const int bits[3])
{
    if ((D & 0xFFFFFFu) == 0)
        return static_cast<uint16_t>(d);
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) {
        uint32_t most = (1u << bits[i]) - 1, sum = ((d >> shift[i]) & most) + ((D >> shift[i]) & most);
        out |= (sum < most ? sum : most) << shift[i];
    }
    return static_cast<uint16_t>(out);
}

inline void AddRow16(uint16_t* to, const uint32_t* from, size_t count, const int shift[3], const int bits[3])
{
    size_t i = 0;
#if defined(__SSE2__)
    __m128i most[3], at[3];
    for (int c = 0; c < 3; ++c) {
        most[c] = _mm_set1_epi16(static_cast<short>((1 << bits[c]) - 1));
        at[c] = _mm_cvtsi32_si128(shift[c]);
    }
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= count; i += 8) {
        __m128i a = Load(from + i), b = Load(from + i + 4);
        __m128i colour
            = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16), _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
        // Black where the low 24 bits are 0 (the alpha byte left out).
        const __m128i low24 = _mm_set1_epi32(0x00FFFFFF);
        __m128i black = _mm_packs_epi32(
            _mm_cmpeq_epi32(_mm_and_si128(a, low24), zero), _mm_cmpeq_epi32(_mm_and_si128(b, low24), zero));
        __m128i d = Load(to + i), out = zero;
        for (int c = 0; c < 3; ++c) {
            // Channels are at most 8 bits wide: a sum fits the lane, and the signed minimum serves.
            __m128i sum = _mm_add_epi16(
                _mm_and_si128(_mm_srl_epi16(d, at[c]), most[c]), _mm_and_si128(_mm_srl_epi16(colour, at[c]), most[c]));
            out = _mm_or_si128(out, _mm_sll_epi16(_mm_min_epi16(sum, most[c]), at[c]));
        }
        Store(to + i, _mm_or_si128(_mm_and_si128(black, d), _mm_andnot_si128(black, out)));
    }
#endif
    for (; i < count; ++i)
        to[i] = Add16(from[i], to[i], shift, bits);
}

// A tinted picture over a row of 16-bit surface pixels d, channel i of mask mask[i] (contiguous,
// at most 7 bits wide, from bit shift[i]) and tint factor m[i] (at most 255), the tint's alpha
// a: a native value D of alpha A = 0 leaves d alone; else each channel becomes
// ((d_i * W + D_i * m[i]) >> 8) cut to the channel, W = 256 - (A * a) / 255, or 0 where A = 255
// and scalesOpaque.
struct Tint16 {
    uint32_t mMask[3];
    int mShift[3];
    uint32_t mM[3];
    uint32_t mA;
    bool mScalesOpaque;
};

inline uint16_t Tinted16(uint32_t D, uint32_t d, const Tint16& t)
{
    uint32_t A = D >> 24;
    if (A == 0)
        return static_cast<uint16_t>(d);
    uint32_t W = A == 255 && t.mScalesOpaque ? 0 : 256 - (A * t.mA) / 255;
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) {
        uint32_t most = t.mMask[i] >> t.mShift[i];
        uint32_t x = (d >> t.mShift[i]) & most, y = (D >> t.mShift[i]) & most;
        out |= (((x * W + y * t.mM[i]) >> 8) & most) << t.mShift[i];
    }
    return static_cast<uint16_t>(out);
}

inline void TintedRow16(uint16_t* to, const uint32_t* from, size_t count, const Tint16& t)
{
    size_t i = 0;
#if defined(__SSE2__)
    // Each channel's x * W + y * m is at most 127 * 256 + 127 * 255: it fits a 16-bit lane.
    __m128i most[3], factor[3], at[3];
    for (int c = 0; c < 3; ++c) {
        most[c] = _mm_set1_epi16(static_cast<short>(t.mMask[c] >> t.mShift[c]));
        factor[c] = _mm_set1_epi16(static_cast<short>(t.mM[c]));
        at[c] = _mm_cvtsi32_si128(t.mShift[c]);
    }
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), k256 = _mm_set1_epi16(256),
                  one = _mm_set1_epi16(1), tintAlpha = _mm_set1_epi16(static_cast<short>(t.mA));
    const __m128i scales = t.mScalesOpaque ? _mm_set1_epi16(-1) : zero;
    for (; i + 8 <= count; i += 8) {
        __m128i a = Load(from + i), b = Load(from + i + 4);
        __m128i colour
            = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16), _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
        __m128i alpha = _mm_packs_epi32(_mm_srli_epi32(a, 24), _mm_srli_epi32(b, 24));
        // (A * a) / 255 for products up to 255 * 255: (p + 1 + (p >> 8)) >> 8.
        __m128i p = _mm_mullo_epi16(alpha, tintAlpha);
        __m128i weight
            = _mm_sub_epi16(k256, _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(p, one), _mm_srli_epi16(p, 8)), 8));
        weight = _mm_andnot_si128(_mm_and_si128(_mm_cmpeq_epi16(alpha, full), scales), weight);
        __m128i d = Load(to + i), out = zero;
        for (int c = 0; c < 3; ++c) {
            __m128i x = _mm_and_si128(_mm_srl_epi16(d, at[c]), most[c]);
            __m128i y = _mm_and_si128(_mm_srl_epi16(colour, at[c]), most[c]);
            __m128i sum = _mm_add_epi16(_mm_mullo_epi16(x, weight), _mm_mullo_epi16(y, factor[c]));
            out = _mm_or_si128(out, _mm_sll_epi16(_mm_and_si128(_mm_srli_epi16(sum, 8), most[c]), at[c]));
        }
        __m128i clear = _mm_cmpeq_epi16(alpha, zero);
        Store(to + i, _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out)));
    }
#endif
    for (; i < count; ++i)
        to[i] = Tinted16(from[i], to[i], t);
}

} // namespace PixelRows
} // namespace Engine
