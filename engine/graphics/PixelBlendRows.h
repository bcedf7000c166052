#pragma once

// The memory image's rows of untinted sources over an opaque destination (BlendOverOpaqueRows
// in PixelBlendSse2.h says what they give) in the widest form the processor runs: on processors
// with AVX-512 sixteen pixels a register, without the run table; elsewhere the SSE2 form.

#include <cstddef>
#include <cstdint>

namespace Engine {
namespace PixelBlend {

void OverOpaqueRows(const uint32_t* srcRows, ptrdiff_t srcPitch, const uint8_t* runRows, uint32_t* dstRows,
    ptrdiff_t dstPitch, int width, int height);

// The AVX-512 form, or null where the processor has none (for the tests).
using OverOpaqueRowsForm = void (*)(const uint32_t* srcRows, ptrdiff_t srcPitch, const uint8_t* runRows,
    uint32_t* dstRows, ptrdiff_t dstPitch, int width, int height);
OverOpaqueRowsForm WideOverOpaqueRows();

} // namespace PixelBlend
} // namespace Engine
