#pragma once

// The per-pixel forms of the surface blits. A source pixel arrives as D, its native alpha value
// (the colour premultiplied and in surface layout, the alpha A in the top byte); d is the old
// surface pixel. Each form is a small struct; the blit loops are instantiated over them, so
// that a form is chosen once per call and the loops carry no tests of their own.

#include "engine/graphics/PixelRows.h"
#include "engine/graphics/SurfacePixels.h"

#include <cstdint>

namespace Engine {
namespace SurfaceKernels {

// On 32-bit surfaces the native alpha value's top byte (the alpha) is not written: the spare
// byte of a surface pixel stays 0.
constexpr uint32_t kChannels32 = 0x00FFFFFFu;

// A form whose opaque pixels are its native values cut to the surface (kCopiesOpaque) may copy
// opaque runs whole.

// The keyed copy: every pixel with some alpha is written as it is.
template <uint32_t Keep>
struct Copy {
    static constexpr bool kCopiesOpaque = true;
    uint32_t Opaque(uint32_t D, uint32_t) const { return D & Keep; }
    uint32_t Blend(uint32_t D, uint32_t) const { return D & Keep; }
};

// Untinted: opaque pixels are copied, translucent ones laid over d.
struct WhiteSpread {
    uint32_t mS; // spread mask of the 16-bit layout
    static constexpr bool kCopiesOpaque = true;
    uint32_t Opaque(uint32_t D, uint32_t) const { return D & 0xFFFF; }
    uint32_t Blend(uint32_t D, uint32_t d) const
    {
        uint32_t A = D >> 24;
        return (D + Fold(((Spread(d, mS) * ((256 - A) >> 3)) >> 5) & mS)) & 0xFFFF;
    }
};

// Untinted through the surface's own masks, keeping the bits in Keep.
template <uint32_t Keep>
struct WhiteChannels {
    uint32_t mMask[3];
    static constexpr bool kCopiesOpaque = true;
    uint32_t Opaque(uint32_t D, uint32_t) const { return D & Keep; }
    uint32_t Blend(uint32_t D, uint32_t d) const
    {
        uint32_t k = 256 - (D >> 24);
        uint32_t sum = D;
        for (uint32_t m : mMask)
            sum += (((d & m) * k) >> 8) & m;
        return sum & Keep;
    }
};
using WhiteGeneric16 = WhiteChannels<0xFFFFu>;

struct White32 {
    static constexpr bool kCopiesOpaque = true;
    uint32_t Opaque(uint32_t D, uint32_t) const { return D & kChannels32; }
    uint32_t Blend(uint32_t D, uint32_t d) const { return PixelRows::BlendPremultiplied32(D, d); }
};

// Tinted. With a colour alpha of 255 opaque pixels are only scaled; every other pixel is laid
// over d with the weight W = 256 - (A times a) / 255.
struct GreySpread {
    uint32_t mS;
    uint32_t mM3; // grey factor shifted to 5 bits
    uint32_t mA;
    bool mScalesOpaque;
    static constexpr bool kCopiesOpaque = false;
    uint32_t Opaque(uint32_t D, uint32_t d) const
    {
        if (!mScalesOpaque)
            return Blend(D, d);
        return Fold(((Spread(D & 0xFFFF, mS) * mM3) >> 5) & mS);
    }
    uint32_t Blend(uint32_t D, uint32_t d) const
    {
        uint32_t W = 256 - ((D >> 24) * mA) / 255;
        return Fold(((Spread(D & 0xFFFF, mS) * mM3 + Spread(d, mS) * (W >> 3)) >> 5) & mS);
    }
};

struct Grey32 {
    uint32_t mM;
    uint32_t mA;
    bool mScalesOpaque;
    static constexpr bool kCopiesOpaque = false;
    uint32_t Opaque(uint32_t D, uint32_t d) const
    {
        if (!mScalesOpaque)
            return Blend(D, d);
        return ((((D & 0xFF00u) * mM) >> 8) & 0xFF00u) | ((((D & 0xFF00FFu) * mM) >> 8) & 0xFF00FFu);
    }
    uint32_t Blend(uint32_t D, uint32_t d) const
    {
        uint32_t W = 256 - ((D >> 24) * mA) / 255;
        return ((((D & 0xFF00u) * mM + (d & 0xFF00u) * W) >> 8) & 0xFF00u)
            | ((((D & 0xFF00FFu) * mM + (d & 0xFF00FFu) * W) >> 8) & 0xFF00FFu);
    }
};

struct PerChannel {
    uint32_t mMask[3];
    uint32_t mM[3]; // (component times a) / 255 per channel
    uint32_t mA;
    bool mScalesOpaque;
    static constexpr bool kCopiesOpaque = false;
    uint32_t Opaque(uint32_t D, uint32_t d) const
    {
        if (!mScalesOpaque)
            return Blend(D, d);
        uint32_t sum = 0;
        for (int i = 0; i < 3; ++i)
            sum += (((D & mMask[i]) * mM[i]) >> 8) & mMask[i];
        return sum;
    }
    uint32_t Blend(uint32_t D, uint32_t d) const
    {
        uint32_t W = 256 - ((D >> 24) * mA) / 255;
        uint32_t sum = 0;
        for (int i = 0; i < 3; ++i)
            sum += (((d & mMask[i]) * W + (D & mMask[i]) * mM[i]) >> 8) & mMask[i];
        return sum;
    }
};

// The additive and multiply forms work channel by channel through the surface's masks and the
// display's shifts.
struct AddWhite {
    SurfacePixels mS;
    uint32_t operator()(uint32_t D, uint32_t d) const
    {
        return mS.Combine([&](int i, uint32_t m, int sh) { return mS.mTable[i][((d & m) + (D & m)) >> sh]; });
    }
};

struct AddTinted {
    SurfacePixels mS;
    uint32_t mF[3]; // (component times a) / 255
    uint32_t operator()(uint32_t D, uint32_t d) const
    {
        return mS.Combine(
            [&](int i, uint32_t m, int sh) { return mS.mTable[i][((d & m) >> sh) + (mF[i] * ((D & m) >> sh)) / 256]; });
    }
};

struct Multiply {
    SurfacePixels mS;
    uint32_t operator()(uint32_t D, uint32_t d) const
    {
        return mS.Combine(
            [&](int i, uint32_t m, int sh) { return (((d & m) >> sh) * ((D & m) >> sh)) >> mS.mBits[i]; });
    }
};

} // namespace SurfaceKernels
} // namespace Engine
