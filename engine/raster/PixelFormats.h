#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Destination formats of the triangle fillers and how a colour is written or
// blended into each. Colours are 8-bit channels; "nearest" source terms weigh a
// straight colour by the source weight sa, "bilinear" ones take a colour that the
// sample has premultiplied already.
namespace Engine::Raster {

enum FormatGroup : int { GroupArgb8888 = 0, GroupRgb888 = 1, GroupRgb565 = 2, GroupRgb555 = 3 };

inline uint32_t PackArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Keep the top bits of each channel of 0x??RRGGBB, no rounding.
inline uint16_t Pack565(uint32_t c)
{
    return static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
}
inline uint16_t Pack555(uint32_t c)
{
    return static_cast<uint16_t>(((c >> 9) & 0x7C00) | ((c >> 6) & 0x03E0) | ((c >> 3) & 0x001F));
}

// n / d for 1 <= d <= 256 and n < 2^24, by a multiplication: with m = ceil(2^32 / d)
// the error of n x m / 2^32 stays below 1 / d, so the floor is exact.
struct DivisionTable {
    uint64_t mFactor[257] = {};
    constexpr DivisionTable()
    {
        for (uint64_t d = 1; d <= 256; ++d)
            mFactor[d] = ((uint64_t(1) << 32) + d - 1) / d;
    }
};
inline constexpr DivisionTable kDivisionTable{};

inline uint32_t DivideSmall(uint32_t n, uint32_t d)
{
    return static_cast<uint32_t>((uint64_t(n) * kDivisionTable.mFactor[d]) >> 32);
}

// Over operation on a destination that keeps a (not premultiplied) alpha; 256
// stands for one. Source terms are channel x 256 already weighed by sa. A pixel
// whose combined alpha would be 0 (nothing over nothing) is left as it is, and a
// quotient that rounds up to 256 stays at 255.
inline void BlendArgb8888Divided(uint32_t* p, uint32_t rTerm, uint32_t gTerm, uint32_t bTerm, uint32_t sa)
{
    const uint32_t d = *p;
    const uint32_t da = d >> 24;
    const uint32_t den = 256 - (((256 - da) * (256 - sa)) >> 8);
    if (den == 0)
        return;
    auto mix = [&](uint32_t dc, uint32_t sourceTerm) {
        const uint32_t q = DivideSmall(((dc * da) >> 8) * (256 - sa) + sourceTerm, den);
        return q > 255 ? 255u : q;
    };
    *p = PackArgb(den - 1, mix((d >> 16) & 0xFF, rTerm), mix((d >> 8) & 0xFF, gTerm), mix(d & 0xFF, bTerm));
}

// The same; over an opaque pixel (the usual case) the combined alpha is one and each quotient
// a shift.
inline void BlendArgb8888(uint32_t* p, uint32_t rTerm, uint32_t gTerm, uint32_t bTerm, uint32_t sa)
{
    const uint32_t d = *p;
    if ((d >> 24) != 0xFF || sa == 0) {
        BlendArgb8888Divided(p, rTerm, gTerm, bTerm, sa);
        return;
    }
    auto mix = [&](uint32_t dc, uint32_t sourceTerm) {
        const uint32_t q = ((((dc * 0xFF) >> 8) * (256 - sa) + sourceTerm) >> 8);
        return q > 255 ? 255u : q;
    };
    *p = PackArgb(0xFF, mix((d >> 16) & 0xFF, rTerm), mix((d >> 8) & 0xFF, gTerm), mix(d & 0xFF, bTerm));
}

// The same for a colour packed as 0x00RRGGBB, its source terms made here: each channel times
// 256 where the colour is premultiplied already, else weighed by sa. Over an opaque pixel the
// channels are worked on side by side in 16-bit lanes: every product fits them, and where the
// sum of the kept destination and the source term passes 16 bits it saturates, which gives 255
// as the quotient held to 255 does.
template <bool Premultiplied>
[[gnu::always_inline]] inline void BlendArgb8888Colour(uint32_t* p, uint32_t colour, uint32_t sa)
{
    auto term = [sa](uint32_t c) { return Premultiplied ? c << 8 : ((c * sa) >> 8) << 8; };
#if defined(__SSE2__)
    const uint32_t d = *p;
    if ((d >> 24) != 0xFF || sa == 0) {
        BlendArgb8888Divided(p, term((colour >> 16) & 0xFF), term((colour >> 8) & 0xFF), term(colour & 0xFF), sa);
        return;
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i destination = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d)), zero);
    const __m128i source = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(colour)), zero);
    const __m128i kept = _mm_mullo_epi16(_mm_srli_epi16(_mm_mullo_epi16(destination, _mm_set1_epi16(0xFF)), 8),
        _mm_set1_epi16(static_cast<int16_t>(256 - sa)));
    const __m128i terms = Premultiplied
        ? _mm_slli_epi16(source, 8)
        : _mm_and_si128(_mm_mullo_epi16(source, _mm_set1_epi16(static_cast<int16_t>(sa))),
            _mm_set1_epi16(static_cast<int16_t>(0xFF00)));
    const __m128i channels = _mm_srli_epi16(_mm_adds_epu16(kept, terms), 8);
    *p = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(channels, channels))) | 0xFF000000u;
#else
    BlendArgb8888(p, term((colour >> 16) & 0xFF), term((colour >> 8) & 0xFF), term(colour & 0xFF), sa);
#endif
}

// The destination's top byte is not an alpha: weigh its colour by 255 - sa and
// add the source term; the top byte is written 0xFF.
inline void BlendRgb888(uint32_t* p, uint32_t rTerm, uint32_t gTerm, uint32_t bTerm, uint32_t sa)
{
    const uint32_t d = *p;
    const uint32_t keep = 255 - sa;
    const uint32_t r = (rTerm + ((((d >> 16) & 0xFF) * keep) >> 8)) & 0xFF;
    const uint32_t g = (gTerm + ((((d >> 8) & 0xFF) * keep) >> 8)) & 0xFF;
    const uint32_t b = (bTerm + (((d & 0xFF) * keep) >> 8)) & 0xFF;
    *p = PackArgb(0xFF, r, g, b);
}

// 16-bit destinations keep (255 - sa) / 8 thirty-seconds of each field.
template <int Group>
inline uint16_t DestinationTerm16(uint16_t d, uint32_t sa)
{
    const uint32_t dw = (255 - sa) >> 3;
    constexpr uint32_t kRedBlue = Group == GroupRgb565 ? 0xF81F : 0x7C1F;
    constexpr uint32_t kGreen = Group == GroupRgb565 ? 0x07E0 : 0x03E0;
    const uint32_t x = (((d & kRedBlue) * dw) >> 5) & kRedBlue;
    const uint32_t y = (((d & kGreen) * dw) >> 5) & kGreen;
    return static_cast<uint16_t>(x | y);
}

template <int Group>
inline uint16_t Pack16(uint32_t c)
{
    return Group == GroupRgb565 ? Pack565(c) : Pack555(c);
}

// A straight colour weighed by sa and packed.
template <int Group>
inline uint16_t NearestSourceTerm16(uint32_t m, uint32_t sa)
{
    const uint32_t rb = (((m & 0x00FF00FF) * sa) >> 8) & 0x00FF00FF;
    if constexpr (Group == GroupRgb565)
        return static_cast<uint16_t>(
            ((rb >> 8) & 0xF800) | ((rb >> 3) & 0x001F) | ((((m & 0xFF00) * sa) >> 13) & 0x07E0));
    else
        return static_cast<uint16_t>(
            ((rb >> 9) & 0x7C00) | ((rb >> 3) & 0x001F) | ((((m & 0xFF00) * sa) >> 14) & 0x03E0));
}

} // namespace Engine::Raster
