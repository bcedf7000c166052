#pragma once

#include <cstdint>

namespace Engine {

// A vertex as the triangle fillers see it. Positions and texture coordinates are
// signed 16.16 fixed point; colour channels hold the 8-bit value in bits 16..23.
// Fields a draw does not need (colours without vertex colours, u and v without a
// texture) are left as they were and never read by the filler chosen for it.
struct SoftwareTriangleVertex {
    int32_t x;
    int32_t y;
    int32_t a;
    int32_t r;
    int32_t g;
    int32_t b;
    int32_t u; // texels x 65536
    int32_t v; // texels x 65536
};

// The texture a textured filler samples: 0xAARRGGBB texels, width per row.
struct SoftwareTriangleTexture {
    const uint32_t* bits;
    int32_t width;
    uint32_t size; // width x height texels
};

// The tint of a draw, copied from the caller's colour.
struct SoftwareTriangleColor {
    int32_t a;
    int32_t r;
    int32_t g;
    int32_t b;
};

// Draws one triangle given as three consecutive vertex records; reads the records,
// the texture and the colour, and writes only destination pixels.
using SoftwareTriangleFiller = void (*)(const SoftwareTriangleVertex* vertices, void* destBits, uint32_t destPitch,
    const SoftwareTriangleTexture* texture, const SoftwareTriangleColor* color);

} // namespace Engine
