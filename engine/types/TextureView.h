#pragma once

#include <cstdint>

namespace Engine {

// What a textured draw reads of its source image: 0xAARRGGBB pixels row after row, the size,
// the distance from one row to the next (in pixels) and what the pixels' alpha holds. The
// image that owns the pixels fills it in and keeps them alive while the draw runs.
struct TextureView {
    static constexpr uint32_t kHasAlpha = 1; // some pixels are translucent
    static constexpr uint32_t kHasTrans = 2; // some pixels are fully transparent

    const uint32_t* mBits = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    int mPitch = 0;
    uint32_t mFlags = 0;
};

} // namespace Engine
