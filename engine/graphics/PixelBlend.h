#pragma once

// Pixel arithmetic shared by the memory image's drawing: 0xAARRGGBB words, not
// premultiplied, unsigned 32-bit arithmetic with truncating shifts and divisions.

#include <cstdint>

namespace Engine {
namespace PixelBlend {

inline uint32_t Alpha(uint32_t p) { return p >> 24; }
inline uint32_t Red(uint32_t p) { return (p >> 16) & 0xFF; }
inline uint32_t Green(uint32_t p) { return (p >> 8) & 0xFF; }
inline uint32_t Blue(uint32_t p) { return p & 0xFF; }
inline uint32_t R(uint32_t p) { return p & 0xFF0000u; }
inline uint32_t G(uint32_t p) { return p & 0xFF00u; }
inline uint32_t B(uint32_t p) { return p & 0xFFu; }
inline uint32_t RB(uint32_t p) { return p & 0xFF00FFu; }

inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

// Source-over composition of an effective source alpha m (1..255) onto a
// destination of alpha d: the new alpha A and the source weight l (0..255).
struct Composition {
    int mAlpha;
    int mWeight;
};

inline Composition Compose(int destAlpha, int m)
{
    if (destAlpha == 255)
        return Composition{255, m}; // over an opaque pixel: alpha stays, weight m * 255 / 255
    int a = destAlpha + ((255 - destAlpha) * m) / 255;
    int l = a != 0 ? (m * 255) / a : 0;
    return Composition{a, l};
}

// Blends colour channels (cr, cg, cb) with weight l over d; the result carries alpha a.
inline uint32_t BlendChannels(uint32_t cr, uint32_t cg, uint32_t cb, uint32_t d, const Composition& c)
{
    uint32_t l = static_cast<uint32_t>(c.mWeight);
    uint32_t k = 256u - l;
    uint32_t r = (cr * l + Red(d) * k) >> 8;
    uint32_t g = (cg * l + Green(d) * k) >> 8;
    uint32_t b = (cb * l + Blue(d) * k) >> 8;
    return Pack(static_cast<uint32_t>(c.mAlpha), r, g, b);
}

// min(value, 255) through the application's clamp table, safe for any value.
inline uint32_t Clamp(const uint8_t* table, int value)
{
    if (value < 0)
        return 0;
    if (value > 511)
        return 255;
    return table[value];
}

} // namespace PixelBlend
} // namespace Engine
