#pragma once

// The derived forms of a memory image that its blits read, built from its 0xAARRGGBB pixels:
// the pixels premultiplied in a display's channel layout, and the run-length tables (one byte a
// pixel: the pixels from it to the end of its run within the row, at most 255; a run is a
// stretch of one class). Build makes what is asked for, and the alpha flags, in one pass over
// the pixels; BuildPlain makes the same pixel by pixel and is the reference of the fast form.

#include "engine/graphics/NativeDisplay.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace Engine {
namespace DrawForms {

struct Job {
    const uint32_t* mBits = nullptr; // width x height pixels
    int mWidth = 0, mHeight = 0;
    const NativeDisplay* mLayout = nullptr; // the layout of mNative
    uint32_t* mNative = nullptr; // premultiplied pixels to make, or null
    uint8_t* mAlphaRuns = nullptr; // runs of alpha 0, 255 and anything between, or null
};

struct AlphaFlags {
    bool mTransparent = false; // some pixel has alpha 0
    bool mTranslucent = false; // some pixel has alpha 1 to 254
};

AlphaFlags Build(const Job& job);
AlphaFlags BuildPlain(const Job& job);

// Red, green and blue of 8 bits each, green in the middle byte, red and blue in the low and high
// bytes either way round: the layouts whose channels premultiply a byte each.
bool EightBitLayout(const NativeDisplay& d);

// The colour runs of premultiplied pixels: black (no bit set in the low 24) against the rest.
void BuildColorRuns(const uint32_t* native, int width, int height, uint8_t* out);
void BuildColorRunsPlain(const uint32_t* native, int width, int height, uint8_t* out);

// One pixel premultiplied in the layout: each channel c becomes (c * (a + 1)) >> 8, cut to the
// channel's width and moved to its place; the alpha stays in the top byte.
inline uint32_t NativeOf(const NativeDisplay& d, uint32_t h)
{
    uint32_t a = h >> 24;
    auto channel = [a](uint32_t c, uint32_t mask, int bits, int shift) -> uint32_t {
        uint32_t premultiplied = (c * (a + 1u)) >> 8;
        return ((premultiplied >> (8 - bits)) << shift) & mask;
    };
    return (h & 0xFF000000u) | channel((h >> 16) & 0xFF, static_cast<uint32_t>(d.mRedMask), d.mRedBits, d.mRedShift)
        | channel((h >> 8) & 0xFF, static_cast<uint32_t>(d.mGreenMask), d.mGreenBits, d.mGreenShift)
        | channel(h & 0xFF, static_cast<uint32_t>(d.mBlueMask), d.mBlueBits, d.mBlueShift);
}

// The plain run builder over any class of pixel: classOf(index) for each pixel, rows in turn.
template <typename ClassOf>
void BuildRunLengths(uint8_t* out, int width, int height, ClassOf classOf)
{
    for (int y = 0; y < height; ++y) {
        size_t row = static_cast<size_t>(y) * static_cast<size_t>(width);
        // Each run is found going forward, then counted down to its end.
        for (int x = 0; x < width;) {
            int c = classOf(row + static_cast<size_t>(x));
            int end = x + 1;
            while (end < width && classOf(row + static_cast<size_t>(end)) == c)
                ++end;
            uint8_t* to = out + row;
            for (int i = x; i < end; ++i)
                to[i] = static_cast<uint8_t>(std::min(end - i, 255));
            x = end;
        }
    }
}

// The class of an alpha for the alpha runs: 0, 255, or between.
inline int AlphaClass(uint32_t a) { return static_cast<int>(a != 0) + static_cast<int>(a - 1u < 254u); }

} // namespace DrawForms
} // namespace Engine
