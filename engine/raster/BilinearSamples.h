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

// Takes FetchBilinear at (u + k du, v + k dv) for k from 0 to n - 1 (16.16 sums that wrap) for a
// span of 32-bit pixels: where a sample is one of eight in a row, from the first, whose alphas
// are all 240 and more, it goes to pixels[k] as an opaque pixel (alpha 0xFF) and samples[k] is
// left clear; every other sample goes to samples[k] for the caller to shade. samples has room
// for n rounded up to a multiple of 8. Returns whether every sample went to the pixels. (Long
// spans of the filtered blend: most of their eights are opaque, and those cost no second pass.)
using BilinearSpanFunction = bool (*)(const TexelSource& source, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
    uint32_t* pixels, uint32_t* samples);

// The AVX2 form, or null as WideBilinearList is.
BilinearSpanFunction WideBilinearSpan();

} // namespace Engine::Raster
