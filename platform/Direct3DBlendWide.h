#pragma once
// The software device's blending of a row in the processor's wide registers, where it has them:
// the same pixels as the loops of Direct3DBlend.h, eight or sixteen at a time. Not for callers
// outside the layer.
#include "platform/Direct3DBlend.h"

#include <cstdint>

namespace platform::dd {

// The widest form of blend::AlphaInvAlphaTexels the processor runs (AVX-512 or AVX2), or null
// where it lacks AVX2 or the build has no such form.
blend::TexelsRow WideAlphaInvAlphaTexels();

} // namespace platform::dd
