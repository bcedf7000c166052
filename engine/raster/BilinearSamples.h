#pragma once

#include "engine/raster/TexelFetch.h"

#include <cstdint>

// Bilinear samples many at a time in the processor's widest registers, where it has wider ones
// than the fillers are built for.
namespace Engine::Raster {

// Writes FetchBilinear of (u[k], v[k]) for k from 0 to n - 1 into out, which has room for n
// rounded up to a multiple of 8 (u and v are read that far too).
using BilinearListFunction
    = void (*)(const TexelSource& source, const int32_t* u, const int32_t* v, int n, uint32_t* out);

// The AVX2 form, or null where the processor lacks AVX2 or the build has no such form.
BilinearListFunction WideBilinearList();

} // namespace Engine::Raster
