#pragma once

#include "engine/graphics/NativeDisplay.h"
#include "platform/DirectDraw.h"

#include <cstdint>
#include <cstring>

namespace Engine {

// Channel layout of a locked 16- or 32-bit surface: its masks with the shift and width of each
// channel, and how one pixel of a row is read and written.
struct SurfaceLayout {
    uint32_t mRedMask, mGreenMask, mBlueMask;
    int mRedShift, mGreenShift, mBlueShift;
    int mRedBits, mGreenBits, mBlueBits;
    bool mSixteen; // two bytes a pixel, else four
    bool mPlain; // 32-bit 8-8-8 with red highest: converts by masking alone

    explicit SurfaceLayout(const platform::dd::PixelFormat& format)
        : mRedMask(format.dwRBitMask), mGreenMask(format.dwGBitMask), mBlueMask(format.dwBBitMask),
          mSixteen(format.dwRGBBitCount == 16)
    {
        mRedShift = NativeDisplay::ChannelShift(mRedMask);
        mGreenShift = NativeDisplay::ChannelShift(mGreenMask);
        mBlueShift = NativeDisplay::ChannelShift(mBlueMask);
        mRedBits = NativeDisplay::ChannelBits(mRedMask, mRedShift);
        mGreenBits = NativeDisplay::ChannelBits(mGreenMask, mGreenShift);
        mBlueBits = NativeDisplay::ChannelBits(mBlueMask, mBlueShift);
        mPlain = !mSixteen && mRedMask == 0xFF0000u && mGreenMask == 0xFF00u && mBlueMask == 0xFFu;
    }

    // 0xAARRGGBB to the surface layout; alpha is dropped.
    uint32_t FromArgb(uint32_t p) const
    {
        if (mPlain)
            return p & 0xFFFFFFu;
        return (((p >> (24 - mRedBits)) << mRedShift) & mRedMask)
            | (((p >> (16 - mGreenBits)) << mGreenShift) & mGreenMask)
            | (((p >> (8 - mBlueBits)) << mBlueShift) & mBlueMask);
    }

    // The surface layout to opaque 0xFFRRGGBB.
    uint32_t ToArgb(uint32_t q) const
    {
        if (mPlain)
            return q | 0xFF000000u;
        uint32_t red = ((q >> mRedShift) << (8 - mRedBits)) & 0xFF;
        uint32_t green = ((q >> mGreenShift) << (8 - mGreenBits)) & 0xFF;
        uint32_t blue = ((q >> mBlueShift) << (8 - mBlueBits)) & 0xFF;
        return 0xFF000000u | red << 16 | green << 8 | blue;
    }

    // The raw value of pixel x of a surface row.
    uint32_t Read(const uint8_t* row, int x) const
    {
        if (mSixteen) {
            uint16_t v;
            std::memcpy(&v, row + x * 2, 2);
            return v;
        }
        uint32_t q;
        std::memcpy(&q, row + x * 4, 4);
        return q;
    }

    void Write(uint8_t* row, int x, uint32_t q) const
    {
        if (mSixteen) {
            uint16_t v = static_cast<uint16_t>(q);
            std::memcpy(row + x * 2, &v, 2);
        } else {
            std::memcpy(row + x * 4, &q, 4);
        }
    }
};

} // namespace Engine
