#pragma once

// The one-pixel forms of the additive blit and of the tinted one-to-one blit (PixelKernels.h
// says what they do): the plain table's pixels, and the vector tables' for rows narrower than a
// vector. Templates over the including file's own tag type, so that each file built with its
// own instruction set keeps its own copy.

#include "engine/graphics/PixelKernels.h"

#include <cstdint>
#include <utility>

namespace Engine {
namespace PixelKernels {
namespace Impl {

template <class V>
inline uint32_t AddOne(uint32_t D, uint32_t d, const AddFactors& f)
{
    if ((D & 0x00FFFFFFu) == 0)
        return d;
    uint32_t out = 0;
    for (int j = 0; j < 3; ++j) {
        uint32_t sum = ((((D >> (8 * j)) & 0xFFu) * f.mByte[j]) >> 8) + ((d >> (8 * j)) & 0xFFu);
        out |= (sum > 255 ? 255 : sum) << (8 * j);
    }
    return out;
}

template <class V>
inline uint32_t TintedOverOne(uint32_t p, uint32_t d, const OverTint& t)
{
    uint32_t A = p >> 24;
    uint32_t k = ((A - (A != 0)) * t.mAlpha) >> 8, keep = 256 - k;
    uint32_t colour[3]; // by the source's byte order: blue, green, red
    for (int j = 0; j < 3; ++j) {
        uint32_t x = ((p >> (8 * j)) & 0xFFu) * k;
        colour[j] = j == 0 ? (((x >> 8) * t.mPlus[0]) >> 8) : ((x * t.mPlus[j]) >> 16);
    }
    if (t.mRedLow)
        std::swap(colour[0], colour[2]);
    uint32_t out = 0;
    for (int j = 0; j < 3; ++j)
        out |= (colour[j] + ((((d >> (8 * j)) & 0xFFu) * keep) >> 8)) << (8 * j);
    return out;
}

template <class V>
inline uint32_t TintedOne(uint32_t D, uint32_t d, const Tinted32& t)
{
    uint32_t A = D >> 24;
    if (A == 0)
        return d;
    uint32_t W = A == 255 && t.mScalesOpaque ? 0 : 256 - (A * t.mAlpha) / 255;
    uint32_t out = 0;
    for (int j = 0; j < 3; ++j)
        out |= (((((d >> (8 * j)) & 0xFFu) * W + ((D >> (8 * j)) & 0xFFu) * t.mFactor[j]) >> 8) & 0xFFu) << (8 * j);
    return out;
}

template <class V>
inline uint32_t TintedOverShiftedOne(
    const uint32_t* top, const uint32_t* bottom, uint32_t d, const ShiftWeights& w, const OverTint& t)
{
    const uint32_t p[4] = {top[0], top[1], bottom[0], bottom[1]};
    uint32_t total = 0, sum[3] = {0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        uint32_t k = ((((p[i] >> 24) * w.mW[i]) >> 16) * t.mAlpha) >> 8;
        total += k;
        for (int j = 0; j < 3; ++j)
            sum[j] += ((p[i] >> (8 * j)) & 0xFFu) * k;
    }
    uint32_t colour[3]; // by the source's byte order: blue, green, red
    for (int j = 0; j < 3; ++j)
        colour[j] = j == 0 ? (((sum[0] >> 8) * t.mPlus[0]) >> 8) : ((sum[j] * t.mPlus[j]) >> 16);
    if (t.mRedLow)
        std::swap(colour[0], colour[2]);
    uint32_t out = 0;
    for (int j = 0; j < 3; ++j)
        out |= (colour[j] + ((((d >> (8 * j)) & 0xFFu) * (256 - total)) >> 8)) << (8 * j);
    return out;
}

} // namespace Impl
} // namespace PixelKernels
} // namespace Engine
