#pragma once

// The copy of an opaque picture's native values onto a 32-bit surface (PixelKernels::Rows32,
// the runs unused): every pixel written with its top byte 0. The game's sprites are mostly
// small, so each row is a few vectors: every vector of a group is read before any is written,
// and the job's fields are read once, not again after each row's writes.

#include "engine/graphics/PixelKernels.h"

namespace Engine {
namespace OpaqueCopy {

using Rows = void (*)(const PixelKernels::Rows32& job);

// The best form this processor runs.
Rows Chosen();
// Every form this processor runs, the plainest first; count set to their number (for the tests).
const Rows* Available(int& count);

} // namespace OpaqueCopy
} // namespace Engine
