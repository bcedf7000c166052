#pragma once

// The normal-mode blend kernels of the memory image's blits, one per kind of
// tint: untinted, grey and coloured. Each gives the effective source alpha of a
// source pixel (0 skips it) and blends it over a destination pixel with the
// composition formed from that alpha.

#include "engine/graphics/PixelBlend.h"
#include "engine/types/Color.h"

#include <cstdint>

namespace Engine {
namespace PixelBlend {

struct WhiteKernel {
    int EffectiveAlpha(uint32_t s) const { return static_cast<int>(Alpha(s)); }
    uint32_t Blend(uint32_t s, uint32_t d, const Composition& c) const
    {
        uint32_t l = static_cast<uint32_t>(c.mWeight), k = 256u - l;
        uint32_t rb = (((RB(d) * k) >> 8) + ((RB(s) * l) >> 8)) & 0xFF00FFu;
        uint32_t g = (((G(d) * k) >> 8) + ((G(s) * l) >> 8)) & 0xFF00u;
        return (static_cast<uint32_t>(c.mAlpha) << 24) | rb | g;
    }
};

struct GreyKernel {
    uint32_t mAlpha;
    uint32_t mLevel;
    int EffectiveAlpha(uint32_t s) const { return static_cast<int>(mAlpha * Alpha(s) / 255u); }
    uint32_t Blend(uint32_t s, uint32_t d, const Composition& c) const
    {
        uint32_t l = static_cast<uint32_t>(c.mWeight), k = 256u - l;
        uint32_t rb = (((((RB(s) * mLevel) >> 8) & 0xFF00FFu) * l >> 8) + ((RB(d) * k) >> 8)) & 0xFF00FFu;
        uint32_t g = (((G(s) * l * mLevel) >> 16) + ((G(d) * k) >> 8)) & 0xFF00u;
        return (static_cast<uint32_t>(c.mAlpha) << 24) | rb | g;
    }
};

struct TintKernel {
    uint32_t mAlpha;
    uint32_t mRed;
    uint32_t mGreen;
    uint32_t mBlue;
    int EffectiveAlpha(uint32_t s) const { return static_cast<int>(mAlpha * Alpha(s) / 255u); }
    uint32_t Blend(uint32_t s, uint32_t d, const Composition& c) const
    {
        uint32_t l = static_cast<uint32_t>(c.mWeight), k = 256u - l;
        uint32_t r = (((((R(s) * l) >> 8) * mRed) >> 8) + ((R(d) * k) >> 8)) & 0xFF0000u;
        uint32_t g = (((G(s) * l * mGreen) >> 16) + ((G(d) * k) >> 8)) & 0xFF00u;
        uint32_t b = (((B(s) * l * mBlue) >> 16) + ((B(d) * k) >> 8)) & 0xFFu;
        return (static_cast<uint32_t>(c.mAlpha) << 24) | r | g | b;
    }
};

// Calls f with the kernel for the colour; nothing for a colour of alpha 0.
template <typename F>
void WithNormalKernel(const Color& color, F f)
{
    if (color == Color::White)
        f(WhiteKernel{});
    else if (color.mAlpha == 0)
        return;
    else if (color.mRed == color.mGreen && color.mGreen == color.mBlue)
        f(GreyKernel{static_cast<uint32_t>(color.mAlpha), static_cast<uint32_t>(color.mRed)});
    else
        f(TintKernel{static_cast<uint32_t>(color.mAlpha), static_cast<uint32_t>(color.mRed),
            static_cast<uint32_t>(color.mGreen), static_cast<uint32_t>(color.mBlue)});
}

} // namespace PixelBlend
} // namespace Engine
