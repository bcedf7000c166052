#pragma once
// The software device's pixel work: triangles, lines and clears into a locked-free target, by the
// rules written in platform/Direct3D.h. Not for callers outside the layer.
#include "platform/Direct3D.h"

#include <cmath>
#include <cstdint>

namespace platform::dd {

// std::floor(x) to the bit (the sign of a zero and not a number included), without a call to the
// library where the build cannot count on a rounding instruction: below 2^52 (2^23 for a float)
// a value's floor is its truncation, less one where that went up. A sprite's set-up takes six.
[[gnu::always_inline]] inline double FloorOf(double x)
{
    if (std::fabs(x) < 4503599627370496.0) {
        const double t = static_cast<double>(static_cast<int64_t>(x));
        return t > x ? t - 1.0 : t == x ? x : t;
    }
    return std::floor(x);
}
[[gnu::always_inline]] inline float FloorOf(float x)
{
    if (std::fabs(x) < 8388608.0f) {
        const float t = static_cast<float>(static_cast<int32_t>(x));
        return t > x ? t - 1.0f : t == x ? x : t;
    }
    return std::floor(x);
}

struct RasterTarget {
    uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    PixelFormat format;
};

// Texels as 0xAARRGGBB words, rows without gaps.
struct RasterTexture {
    const uint32_t* texels = nullptr;
    int width = 0;
    int height = 0;
    // Where the texture keeps them, two words a row: the row's first and last column with a
    // texel of some alpha, learnt as rows are drawn (a negative first: not known yet). Null: rows
    // are looked at anew every time.
    int32_t* rowReach = nullptr;
    // Kept with the reaches, GroupWords(width) words a row: bit g of a row's word w set where its
    // eight columns from 8 (64 w + g) on hold a texel of some alpha, learnt with the row's reach.
    // Null: not kept.
    uint64_t* rowGroups = nullptr;
};

// The words a row of RasterTexture::rowGroups takes.
constexpr int GroupWords(int width) { return (width + 511) / 512; }

// Pixels from left to right - 1 and top to bottom - 1 may be written.
struct RasterClip {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The state and faults one draw call works with.
struct RasterSetup {
    RasterTarget target;
    RasterClip clip;
    const RasterTexture* texture = nullptr; // null: the diffuse colour alone
    DeviceState state;
    Device3DConfig faults;
};

void RasterTriangle(const RasterSetup& setup, const TLVertex& a, const TLVertex& b, const TLVertex& c);
// A four-vertex strip that is an axis-aligned rectangle of one colour, untextured or with texels
// one to one under point sampling, drawn row by row with the same results as its two
// triangles. False (nothing drawn) for any other strip.
bool RasterAxisQuad(const RasterSetup& setup, const TLVertex* strip);
// A four-vertex strip whose two triangles are the halves of an upright sprite drawn linearly one
// texel to a pixel between whole pixels, under its alphas onto a 32-bit target, drawn a row of
// both at a time with the same results as the two triangles. False (nothing drawn) for any other.
bool RasterSpriteStrip(const RasterSetup& setup, const TLVertex* strip);
// Six vertices of a triangle list that are the two halves of an upright sprite drawn linearly
// one texel to a pixel, drawn row by row with the same results as its two triangles. False
// (nothing drawn) for any others, or where the target would not come out byte for byte the same.
bool RasterSpriteQuad(const RasterSetup& setup, const TLVertex* list);
// What RasterSpriteQuad asks of a draw's state, the same for every sprite of a list: found once
// for a list of many.
struct SpriteQuadState {
    bool drawable = false; // a target, blend, cull mode and texture it draws with
    bool xrgbAlphaOne = false; // a 32-bit XRGB target under a source alpha and one
    bool texelsAlike[2] = {}; // the texels taken as they are, under a diffuse colour other than white and under white
};
SpriteQuadState SpriteQuadStateOf(const RasterSetup& setup);
// RasterSpriteQuad with the state found for the setup's list.
bool RasterSpriteQuad(const RasterSetup& setup, const SpriteQuadState& state, const TLVertex* list);
// Every pixel of the line but the last.
void RasterLine(const RasterSetup& setup, const TLVertex& a, const TLVertex& b);
void RasterFill(const RasterTarget& target, const RasterClip& clip, uint32_t argb);

// One pixel's colour before blending: the texture stage applied to the diffuse colour at (u, v).
uint32_t ShadePixel(const RasterSetup& setup, float u, float v, uint32_t diffuse);
// The blend of `source` over the destination `dest` (both 0xAARRGGBB).
uint32_t BlendPixel(const RasterSetup& setup, uint32_t source, uint32_t dest);

} // namespace platform::dd
