#pragma once

#include "engine/raster/SoftwareTriangleRecords.h"

namespace Engine {

// Option bits of a filler table index (index = format group x 32 + options).
enum SoftwareTriangleOption : int {
    OptionBilinear = 1,
    OptionColorModulated = 2,
    OptionVertexColored = 4,
    OptionBlended = 8,
    OptionTextured = 16,
};

constexpr int kSoftwareTriangleFillerCount = 128;

// Empty until InitSoftwareTriangleFillers runs; a draw finds null entries and
// draws nothing until then.
extern SoftwareTriangleFiller gSoftwareTriangleFillers[kSoftwareTriangleFillerCount];

// Stores the 128 fillers; the application's start calls it before anything is drawn. A second
// call does nothing.
void InitSoftwareTriangleFillers();

// The filler that changes nothing (untextured triangles without vertex colours).
void EmptyTriangleFiller(const SoftwareTriangleVertex* vertices, void* destBits, uint32_t destPitch,
    const SoftwareTriangleTexture* texture, const SoftwareTriangleColor* color);

namespace Raster {

// One filler for a format group and options; instantiated for the untextured
// options 4 (vertex colours) and 6 (vertex colours with a tint) and for the
// textured options 16..31 of each group.
template <int Group, int Options>
void TriangleFiller(const SoftwareTriangleVertex* vertices, void* destBits, uint32_t destPitch,
    const SoftwareTriangleTexture* texture, const SoftwareTriangleColor* color);

} // namespace Raster
} // namespace Engine
