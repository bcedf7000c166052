#pragma once
// A picture of 32-bit XRGB pixels (0x00RRGGBB words; the top byte is ignored), as the display
// hands it to the presentation and as window icons and colour cursors are given.
#include "platform/PixelMemory.h"

#include <cstddef>
#include <cstdint>

namespace platform {

// A view of pixels owned elsewhere. `pitch` is the distance between rows in bytes.
struct FrameView {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;

    const uint32_t* Row(int y) const
    {
        return reinterpret_cast<const uint32_t*>(
            reinterpret_cast<const uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
    }
    bool IsValid() const
    {
        return pixels && width > 0 && height > 0 && static_cast<int64_t>(pitch) >= int64_t{width} * 4;
    }
};

// Pixels owned here, rows without gaps. A frame is on its way to the window: it takes small pages
// only, so that the first frame shown never waits on a large page (see Pages).
struct FrameBuffer {
    int width = 0;
    int height = 0;
    SmallPagePixelVector<uint32_t> pixels;

    FrameBuffer() = default;
    FrameBuffer(int w, int h, uint32_t fill = 0) : width(w), height(h)
    {
        const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
        if (fill == 0)
            AssignZeroPixels(pixels, count);
        else
            pixels.assign(count, fill);
    }
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    FrameView View() const { return {pixels.data(), width, height, width * 4}; }
};

} // namespace platform
