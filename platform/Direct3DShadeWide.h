#pragma once
// The software device's sampling of a row in the processor's wide registers, where it has them:
// the same texels as the one-sample path, eight at a time. Not for callers outside the layer.
#include "platform/Direct3DShade.h"

#include <cstdint>

namespace platform::dd {

// Writes the linear samples, both axes clamped, of pixels x to x + count - 1 of the row whose u and
// v planes `planes` holds, from the texels (rows of `width` without gaps, width * height below
// 2^31) into out.
using LinearClampRowFunction = void (*)(
    const uint32_t* texels, int width, int height, const SpanPlanes& planes, int x, int count, uint32_t* out);

// The same for point sampling.
using PointClampRowFunction = LinearClampRowFunction;

// The AVX2 forms, or null where the processor lacks AVX2 or the build has no such form.
LinearClampRowFunction WideLinearClampRow();
PointClampRowFunction WidePointClampRow();

} // namespace platform::dd
