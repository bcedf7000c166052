#pragma once

// How the blits read a source image's pixels: straight from its 32-bit bits, or
// through its palette when it is palettised.

#include "engine/graphics/MemoryImage.h"

#include <cstddef>
#include <cstdint>

namespace Engine {
namespace PixelBlend {

struct DirectFetch {
    const uint32_t* mBits;
    uint32_t operator()(size_t i) const { return mBits[i]; }
};

struct PaletteFetch {
    const uint32_t* mTable;
    const uint8_t* mIndices;
    uint32_t operator()(size_t i) const { return mTable[mIndices[i]]; }
};

// Calls run with the fetch that reads src: its palette when it has one, else its 32-bit bits
// (rebuilt first when the image has none).
template <typename Run>
void WithSourceFetch(MemoryImage& src, Run&& run)
{
    if (src.mColorTable)
        run(PaletteFetch{src.mColorTable, src.mColorIndices});
    else
        run(DirectFetch{src.GetBits()});
}

} // namespace PixelBlend
} // namespace Engine
