#pragma once

// The definition of Raster::TriangleFiller, included only by the files that
// instantiate the fillers.

#include "engine/raster/GouraudKernel.h"
#include "engine/raster/SoftwareTriangleFillers.h"
#include "engine/raster/TexturedKernel.h"
#include "engine/raster/TriangleSkeleton.h"

namespace Engine::Raster {

// Multiplies the colours of a copy of the three vertices by the tint, so that
// each triangle of a fan is tinted once and the caller's records stay as they are.
inline void TintVertices(
    const SoftwareTriangleVertex* vertices, const SoftwareTriangleColor* color, SoftwareTriangleVertex* tinted)
{
    auto tint = [](int32_t channel, int32_t factor) {
        return static_cast<int32_t>((static_cast<uint32_t>(channel) * static_cast<uint32_t>(factor)) >> 8);
    };
    for (int i = 0; i < 3; ++i) {
        tinted[i] = vertices[i];
        tinted[i].a = tint(vertices[i].a, color->a);
        tinted[i].r = tint(vertices[i].r, color->r);
        tinted[i].g = tint(vertices[i].g, color->g);
        tinted[i].b = tint(vertices[i].b, color->b);
    }
}

template <int Group, int Options>
void TriangleFiller(const SoftwareTriangleVertex* vertices, void* destBits, uint32_t destPitch,
    const SoftwareTriangleTexture* texture, const SoftwareTriangleColor* color)
{
    if constexpr ((Options & OptionTextured) != 0) {
        FillTriangle<TexturedKernel<Group, Options>>(vertices, destBits, destPitch, texture, color);
    } else if constexpr ((Options & OptionColorModulated) != 0) {
        SoftwareTriangleVertex tinted[3];
        TintVertices(vertices, color, tinted);
        FillTriangle<GouraudKernel<Group>>(tinted, destBits, destPitch, texture, color);
    } else {
        FillTriangle<GouraudKernel<Group>>(vertices, destBits, destPitch, texture, color);
    }
}

} // namespace Engine::Raster

// Explicit instantiation of one filler.
#define BRAKKEN_TRIANGLE_FILLER(GROUP, OPTIONS)                                                                        \
    template void Engine::Raster::TriangleFiller<GROUP, OPTIONS>(const Engine::SoftwareTriangleVertex*, void*,         \
        uint32_t, const Engine::SoftwareTriangleTexture*, const Engine::SoftwareTriangleColor*);

// The sixteen textured fillers of one group (one per line: the formatter staggers a chain of
// macro calls anew on every pass).
// clang-format off
#define BRAKKEN_TEXTURED_TRIANGLE_FILLERS(GROUP) \
    BRAKKEN_TRIANGLE_FILLER(GROUP, 16) \
    BRAKKEN_TRIANGLE_FILLER(GROUP, 17) \
    BRAKKEN_TRIANGLE_FILLER(GROUP, 18) \
    BRAKKEN_TRIANGLE_FILLER(GROUP, 19) \
    BRAKKEN_TRIANGLE_FILLER(GROUP, 20) \
    BRAKKEN_TRIANGLE_FILLER(GROUP, 21) \
    BRAKKEN_TRIANGLE_FILLER(GROUP, 22) \
    BRAKKEN_TRIANGLE_FILLER(GROUP, 23) \
    BRAKKEN_TRIANGLE_FILLER(GROUP, 24) \
    BRAKKEN_TRIANGLE_FILLER(GROUP, 25) \
    BRAKKEN_TRIANGLE_FILLER(GROUP, 26) \
    BRAKKEN_TRIANGLE_FILLER(GROUP, 27) \
    BRAKKEN_TRIANGLE_FILLER(GROUP, 28) \
    BRAKKEN_TRIANGLE_FILLER(GROUP, 29) \
    BRAKKEN_TRIANGLE_FILLER(GROUP, 30) \
    BRAKKEN_TRIANGLE_FILLER(GROUP, 31)
// clang-format on
