/*
 * Describes a pixel format by deriving each channel's shift and width from its bit mask.
 */
#include "engine/graphics/NativeDisplay.h"

namespace Engine {

int NativeDisplay::ChannelShift(uint32_t mask)
{
    for (int bit = 0; bit < 32; ++bit)
        if (mask & (1u << bit))
            return bit;
    return 0;
}

int NativeDisplay::ChannelBits(uint32_t mask, int shift)
{
    int bits = 0;
    // The last k that leaves bits standing is the width: 0xF800 with shift 11 gives 5. Gaps inside
    // a mask count towards it, and the bound keeps the shift below 32.
    for (int k = 1; shift + k - 1 < 32; ++k)
        if ((mask >> (shift + k - 1)) != 0)
            bits = k;
    return bits;
}

void NativeDisplay::SetPixelFormat(int rgbBits, uint32_t redMask, uint32_t greenMask, uint32_t blueMask)
{
    mRGBBits = rgbBits;
    mRedMask = static_cast<int>(redMask);
    mGreenMask = static_cast<int>(greenMask);
    mBlueMask = static_cast<int>(blueMask);
    // Shifts come first because the widths are measured from them.
    mRedShift = ChannelShift(redMask);
    mGreenShift = ChannelShift(greenMask);
    mBlueShift = ChannelShift(blueMask);
    mRedBits = ChannelBits(redMask, mRedShift);
    mGreenBits = ChannelBits(greenMask, mGreenShift);
    mBlueBits = ChannelBits(blueMask, mBlueShift);
}

NativeDisplay NativeDisplay::Rgb888()
{
    NativeDisplay display;
    display.SetPixelFormat(32, 0xFF0000u, 0xFF00u, 0xFFu);
    return display;
}

} // namespace Engine
