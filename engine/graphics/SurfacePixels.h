#pragma once

// What the surface image's software drawing needs of a locked surface: its first pixel and
// pitch, the channel masks, the display's shifts, widths and saturating add tables, and the
// process-wide channel-order flag; a scoped lock; and the 16-bit spread helpers with which
// three channels blend in one multiplication.

#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/types/Color.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace Engine {

// Holds one LockSurface of an image and gives it back when it goes, so that every member leaves
// the lock count as it found it, whichever way it returns.
class SurfaceLockHolder {
public:
    explicit SurfaceLockHolder(DDImage& image) : mImage(image), mLocked(image.LockSurface()) { }
    ~SurfaceLockHolder()
    {
        if (mLocked)
            mImage.UnlockSurface();
    }
    SurfaceLockHolder(const SurfaceLockHolder&) = delete;
    SurfaceLockHolder& operator=(const SurfaceLockHolder&) = delete;
    explicit operator bool() const { return mLocked; }

private:
    DDImage& mImage;
    bool mLocked;
};

// The 5-6-5 and 5-5-5 layouts with one pixel spread over 32 bits: green moved to the upper
// half, so that each channel has spare bits above it for a product.
constexpr uint32_t kSpread565 = 0x07E0F81Fu;
constexpr uint32_t kSpread555 = 0x03E07C1Fu;

inline uint32_t Spread(uint32_t v, uint32_t mask) { return (v * 0x10001u) & mask; }
inline uint32_t Fold(uint32_t v) { return (v | (v >> 16)) & 0xFFFFu; }

// An 0x..RRGGBB colour in spread 5-6-5 and 5-5-5 positions.
inline uint32_t SpreadColor565(uint32_t c) { return ((c & 0xFC00u) << 11) | ((c >> 3) & 0x1Fu) | ((c >> 8) & 0xF800u); }
inline uint32_t SpreadColor555(uint32_t c) { return ((c >> 3) & 0x1Fu) | ((c >> 9) & 0x7C00u) | ((c & 0xF800u) << 10); }

// A colour component kept to 0..255: components are not clamped by the colour itself, and an
// out-of-range one would index past the add tables.
inline uint32_t Component(int value) { return static_cast<uint32_t>(std::clamp(value, 0, 255)); }

// The red, green and blue of a tint weighed by its alpha: (component times a) / 255 each.
inline std::array<uint32_t, 3> TintFactors(const Color& color)
{
    uint32_t a = Component(color.mAlpha);
    return {Component(color.mRed) * a / 255, Component(color.mGreen) * a / 255, Component(color.mBlue) * a / 255};
}

// The locked surface of a surface image as the drawing members read it.
struct SurfacePixels {
    uint8_t* mFirst = nullptr;
    int mWidth = 0; // of the surface, in pixels
    int mPitchBytes = 0;
    int mBitCount = 0;
    uint32_t mMask[3] = {}; // red, green, blue masks of the surface
    int mShift[3] = {}; // the display's red, green and blue shifts
    int mBits[3] = {}; // the display's red, green and blue widths
    const int* mTable[3] = {}; // the display's add tables (null until the display made them)
    bool mRgbOrder = false;

    SurfacePixels(const DDImage& image)
    {
        const platform::dd::SurfaceDesc& desc = image.mLockedDesc;
        const DDInterface& display = *image.mDisplayInterface;
        mFirst = static_cast<uint8_t*>(desc.lpSurface);
        mWidth = static_cast<int>(desc.dwWidth);
        mPitchBytes = desc.lPitch;
        mBitCount = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount);
        mMask[0] = desc.ddpfPixelFormat.dwRBitMask;
        mMask[1] = desc.ddpfPixelFormat.dwGBitMask;
        mMask[2] = desc.ddpfPixelFormat.dwBBitMask;
        mShift[0] = display.mRedShift;
        mShift[1] = display.mGreenShift;
        mShift[2] = display.mBlueShift;
        mBits[0] = display.mRedBits;
        mBits[1] = display.mGreenBits;
        mBits[2] = display.mBlueBits;
        if (!display.mRedAddTable.empty() && !display.mGreenAddTable.empty() && !display.mBlueAddTable.empty()) {
            mTable[0] = display.mRedAddTable.data();
            mTable[1] = display.mGreenAddTable.data();
            mTable[2] = display.mBlueAddTable.data();
        }
        mRgbOrder = gIsRGBOrder;
    }

    bool Drawable() const { return mFirst && (mBitCount == 16 || mBitCount == 32); }
    // A 32-bit surface whose three channels are the three low bytes, in any order: per-byte
    // arithmetic then works on all three at once.
    bool ByteChannels() const
    {
        uint32_t all = mMask[0] | mMask[1] | mMask[2];
        auto byte = [](uint32_t m) { return m == 0xFFu || m == 0xFF00u || m == 0xFF0000u; };
        return mBitCount == 32 && byte(mMask[0]) && byte(mMask[1]) && byte(mMask[2]) && all == 0xFFFFFFu;
    }
    bool HasTables() const { return mTable[0] != nullptr; }
    // ByteChannels, each channel a whole byte at the display's shift for it: a channel's value
    // is then its byte, and whole-pixel byte arithmetic gives what the channel forms give.
    bool BytesAtShifts() const
    {
        for (int i = 0; i < 3; ++i)
            if (mBits[i] != 8 || mShift[i] < 0 || mShift[i] > 16 || mMask[i] != 0xFFu << mShift[i])
                return false;
        return ByteChannels();
    }

    // A pixel from its three channels f(channel, mask, shift), each put back at the display's shift.
    template <typename F>
    uint32_t Combine(F f) const
    {
        uint32_t out = 0;
        for (int i = 0; i < 3; ++i)
            out |= static_cast<uint32_t>(f(i, mMask[i], mShift[i])) << mShift[i];
        return out;
    }

    // Each channel of d raised by add[i] through the channel's add table.
    uint32_t AddToChannels(uint32_t d, const uint32_t* add) const
    {
        return Combine([&](int i, uint32_t m, int sh) { return mTable[i][((d & m) >> sh) + add[i]]; });
    }

    // Row y as pixels of the surface's own size (pitch divided toward zero, as the layout has it).
    template <typename Pixel>
    Pixel* Row(int y) const
    {
        return reinterpret_cast<Pixel*>(mFirst) + static_cast<ptrdiff_t>(y) * (mPitchBytes / int(sizeof(Pixel)));
    }
};

// The locked surface of an image when it can be drawn on: holds the lock for as long as it
// lives, and tests false when the lock failed or the surface has no 16- or 32-bit layout.
class LockedPixels {
public:
    explicit LockedPixels(DDImage& image) : mLock(image)
    {
        if (mLock)
            mPixels.emplace(image);
    }
    explicit operator bool() const { return mPixels && mPixels->Drawable(); }
    const SurfacePixels& operator*() const { return *mPixels; }

private:
    SurfaceLockHolder mLock;
    std::optional<SurfacePixels> mPixels;
};

} // namespace Engine
