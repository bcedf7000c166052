#pragma once
// The software device's blending of a row in the processor's wide registers, where it has them:
// the same pixels as the loops of Direct3DBlend.h, eight at a time. Not for callers outside the
// layer.
#include "platform/Direct3DBlend.h"

#include <cstdint>

namespace platform::dd {

// The AVX2 form of blend::AlphaInvAlphaTexels, or null where the processor lacks AVX2 or the build
// has no such form.
blend::TexelsRow WideAlphaInvAlphaTexels();

} // namespace platform::dd
