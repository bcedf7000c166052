#pragma once

#include <cstdint>

namespace Engine {

// One vertex of the matrix and textured-triangle draws: destination position in
// pixels, texture coordinates 0..1 across the source image and a packed
// 0xAARRGGBB colour. Five 32-bit fields, one record after the other in arrays.
struct TexturedVertex {
    float mX;
    float mY;
    float mU;
    float mV;
    uint32_t mColor;
};

static_assert(sizeof(TexturedVertex) == 20, "vertex records are five 32-bit fields");

} // namespace Engine
