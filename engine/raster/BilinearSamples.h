#pragma once

#include "engine/raster/TexelFetch.h"

#include <cstdint>

// The bilinear samples of a whole span in the processor's widest registers, where it has wider
// ones than the fillers are built for.
namespace Engine::Raster {

// Writes FetchBilinear of (u + k du, v + k dv) for k from 0 to n - 1 (the sums wrapping in 32
// bits) into out, which has room for n rounded up to a multiple of 8.
using BilinearSamplesFunction
    = void (*)(const TexelSource& source, int32_t u, int32_t v, int32_t du, int32_t dv, int n, uint32_t* out);

// The AVX2 form, or null where the processor lacks AVX2 or the build has no such form.
BilinearSamplesFunction WideBilinearSamples();

} // namespace Engine::Raster
