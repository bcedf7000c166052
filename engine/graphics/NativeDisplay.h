#pragma once

#include <cstdint>

namespace Engine {

// The display's pixel format: what every image reads when it converts colours to
// the display's channel layout. The display interface derives from it.
class NativeDisplay {
public:
    int mRGBBits = 0; // bits per pixel of the primary surface: 16 or 32 once set up
    int mRedMask = 0;
    int mGreenMask = 0;
    int mBlueMask = 0;
    int mRedBits = 0;
    int mGreenBits = 0;
    int mBlueBits = 0;
    int mRedShift = 0;
    int mGreenShift = 0;
    int mBlueShift = 0;

    NativeDisplay() = default;
    virtual ~NativeDisplay() = default;

    // 32 bits a pixel, 8 bits a channel, red above green above blue: the layout used where
    // there is no display to ask.
    static NativeDisplay Rgb888();

    // Store the bit count and masks and derive each channel's shift and width.
    void SetPixelFormat(int rgbBits, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

    // Position of the lowest set bit of a channel mask (0 for an empty mask).
    static int ChannelShift(uint32_t mask);
    // Width of a channel: highest set bit - shift + 1 (0 for an empty mask).
    static int ChannelBits(uint32_t mask, int shift);
};

} // namespace Engine
