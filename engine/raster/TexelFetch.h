#pragma once

#include "engine/raster/SoftwareTriangleRecords.h"

#include <cstdint>

// Texel fetches of the textured fillers. A texel outside the texture reads as 0
// (transparent black); a column outside the texture never wraps into the
// neighbouring row.
namespace Engine::Raster {

struct TexelSource {
    const uint32_t* bits = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;

    static TexelSource From(const SoftwareTriangleTexture* texture)
    {
        TexelSource source;
        if (texture && texture->bits && texture->width > 0) {
            source.bits = texture->bits;
            source.width = static_cast<uint32_t>(texture->width);
            source.height = texture->size / source.width;
        }
        return source;
    }

    uint32_t At(uint32_t column, uint32_t row) const
    {
        return (column < width && row < height) ? bits[row * width + column] : 0;
    }
};

// The texel under (u, v), coordinates in 16.16 texels; negative coordinates come
// out as columns or rows of 0x8000 and more, so outside.
inline uint32_t FetchNearest(const TexelSource& source, int32_t u, int32_t v)
{
    return source.At(static_cast<uint32_t>(u) >> 16, static_cast<uint32_t>(v) >> 16);
}

// The bilinear sample at (u, v), already moved half a texel up and left. Each of
// the four texels weighs by its share of the area times its alpha, so the colour
// comes out premultiplied by the sample's alpha (the sum of the weights, at most
// 255) and is not renormalised: it darkens toward translucent texels and toward
// the outside of the texture.
inline uint32_t FetchBilinear(const TexelSource& source, int32_t u, int32_t v)
{
    const int32_t column = u >> 16;
    const int32_t row = v >> 16;
    const uint32_t fx = (static_cast<uint32_t>(u) & 0xFFFF) | 1;
    const uint32_t fy = (static_cast<uint32_t>(v) & 0xFFFF) | 1;
    const uint32_t t00 = source.At(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
    const uint32_t t10 = source.At(static_cast<uint32_t>(column) + 1, static_cast<uint32_t>(row));
    const uint32_t t01 = source.At(static_cast<uint32_t>(column), static_cast<uint32_t>(row) + 1);
    const uint32_t t11 = source.At(static_cast<uint32_t>(column) + 1, static_cast<uint32_t>(row) + 1);
    const uint32_t w00 = ((0x10000 - fx) * (0x10000 - fy)) >> 16;
    const uint32_t w10 = (fx * (0x10000 - fy)) >> 16;
    const uint32_t w01 = ((0x10000 - fx) * fy) >> 16;
    const uint32_t w11 = (fx * fy) >> 16;
    const uint32_t a00 = (w00 * (t00 >> 24)) >> 16;
    const uint32_t a10 = (w10 * (t10 >> 24)) >> 16;
    const uint32_t a01 = (w01 * (t01 >> 24)) >> 16;
    const uint32_t a11 = (w11 * (t11 >> 24)) >> 16;
    auto channel = [&](int shift) {
        return (((t00 >> shift) & 0xFF) * a00 + ((t10 >> shift) & 0xFF) * a10 + ((t01 >> shift) & 0xFF) * a01
                   + ((t11 >> shift) & 0xFF) * a11)
            >> 8;
    };
    const uint32_t alpha = a00 + a10 + a01 + a11;
    return (alpha << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

} // namespace Engine::Raster
