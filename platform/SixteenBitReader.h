#pragma once
// Rows of a 16-bit target without alpha read into 0xAARRGGBB words eight pixels at a time, as
// PixelCodec::ToArgb reads one: for the 3-D device's blending and the presentation's conversion.
#include "platform/DirectDrawTypes.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::dd {

// The red, green and blue channels of a 16-bit format without alpha, each a run of 2 to 8 bits:
// their lowest bits and their widths. False for any other format.
inline bool SixteenBitChannels(const PixelFormat& format, int lowest[3], int bits[3])
{
    if (format.dwRGBBitCount != 16 || format.dwRGBAlphaBitMask != 0 || (format.dwFlags & DDPF_PALETTEINDEXED8) != 0)
        return false;
    const uint32_t masks[3] = {format.dwRBitMask, format.dwGBitMask, format.dwBBitMask};
    for (int c = 0; c < 3; ++c) {
        const uint32_t m = masks[c];
        lowest[c] = m ? std::countr_zero(m) : 0;
        bits[c] = std::popcount(m);
        if (bits[c] < 2 || bits[c] > 8 || (m >> lowest[c]) != (1u << bits[c]) - 1)
            return false;
    }
    return true;
}

// Division by 2^bits - 1 of v * 255 + (2^bits - 1) / 2 for every channel value v, the widening
// of PixelCodec, as a 16-bit high product and a shift: (x * multiplier) >> (16 + shift).
struct WideningDivision {
    uint16_t multiplier;
    int shift;
};
constexpr WideningDivision kWidening[9]
    = {{0, 0}, {0, 0}, {21817, 0}, {9363, 0}, {4362, 0}, {4229, 1}, {4161, 2}, {8257, 4}, {257, 0}};
constexpr bool WideningHolds()
{
    for (uint32_t bits = 2; bits <= 8; ++bits) {
        const uint32_t max = (1u << bits) - 1;
        for (uint32_t v = 0; v <= max; ++v) {
            const uint32_t x = v * 255 + max / 2;
            if (((x * kWidening[bits].multiplier) >> (16 + kWidening[bits].shift)) != x / max)
                return false;
        }
    }
    return true;
}
static_assert(WideningHolds());

// Reads a 16-bit format without alpha into 0xAARRGGBB words as PixelCodec::ToArgb does, eight
// pixels at a time.
struct SixteenBitReader {
    bool usable = false;
#if defined(__SSE2__)
    // Each channel's place, its largest value, half that, and its widening division.
    struct Lane {
        __m128i place, max, half, multiplier, shift;
    } lanes[3];
#endif

    explicit SixteenBitReader(const PixelFormat& format)
    {
        int lowest[3], bits[3];
        usable = SixteenBitChannels(format, lowest, bits);
#if defined(__SSE2__)
        for (int c = 0; c < 3 && usable; ++c) {
            const uint32_t max = (1u << bits[c]) - 1;
            lanes[c] = {_mm_cvtsi32_si128(lowest[c]), _mm_set1_epi16(static_cast<short>(max)),
                _mm_set1_epi16(static_cast<short>(max / 2)),
                _mm_set1_epi16(static_cast<short>(kWidening[bits[c]].multiplier)),
                _mm_cvtsi32_si128(kWidening[bits[c]].shift)};
        }
#endif
    }

#if defined(__SSE2__)
    // The 8-bit values of one channel of eight pixels, in 16-bit lanes.
    static __m128i Channel(__m128i raw, const Lane& lane)
    {
        const __m128i v = _mm_and_si128(_mm_srl_epi16(raw, lane.place), lane.max);
        const __m128i x = _mm_add_epi16(_mm_mullo_epi16(v, _mm_set1_epi16(255)), lane.half);
        return _mm_srl_epi16(_mm_mulhi_epu16(x, lane.multiplier), lane.shift);
    }
#endif

#if defined(__SSE2__)
    // Eight pixels from `in` as 0xAARRGGBB words, the first four in `low`: `top` holds the alpha
    // byte in the high byte of every 16-bit lane.
    // The lanes are passed in, so that a loop may keep them in registers.
    static void EightWords(const uint8_t* in, const Lane& red, const Lane& green, const Lane& blue, __m128i top,
        __m128i& low, __m128i& high)
    {
        const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        // Blue and green, red and alpha: each pixel's bytes in order.
        const __m128i blueGreen = _mm_or_si128(Channel(raw, blue), _mm_slli_epi16(Channel(raw, green), 8));
        const __m128i redAlpha = _mm_or_si128(Channel(raw, red), top);
        low = _mm_unpacklo_epi16(blueGreen, redAlpha);
        high = _mm_unpackhi_epi16(blueGreen, redAlpha);
    }
#endif

    // `table`: ToArgb of every 16-bit value, for the pixels past the last eight.
    // `alpha`: the top byte of every word, 255 as the codec reads, or 0 for the window's format.
    void Read(const uint8_t* from, int count, uint32_t* out, const uint32_t* table, uint8_t alpha = 255) const
    {
        int i = 0;
#if defined(__SSE2__)
        const __m128i top = _mm_set1_epi16(static_cast<short>(alpha << 8));
        const Lane red = lanes[0], green = lanes[1], blue = lanes[2];
        auto eight = [&](const uint8_t* in, uint32_t* to) {
            __m128i low, high;
            EightWords(in, red, green, blue, top, low, high);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4), high);
        };
        for (; i + 8 <= count; i += 8)
            eight(from + 2 * i, out + i);
        if (usable && i + 1 < count) {
            // The last few through a block of eight too: a look-up in the table a pixel would
            // mostly wait for memory, the table being larger than the nearest caches.
            uint8_t in[16] = {};
            uint32_t words[8];
            std::memcpy(in, from + 2 * i, 2 * static_cast<size_t>(count - i));
            eight(in, words);
            std::memcpy(out + i, words, 4 * static_cast<size_t>(count - i));
            return;
        }
#endif
        for (; i < count; ++i) {
            uint16_t raw;
            std::memcpy(&raw, from + 2 * i, 2);
            out[i] = (table[raw] & 0x00FFFFFFu) | static_cast<uint32_t>(alpha) << 24;
        }
    }
};

} // namespace platform::dd
