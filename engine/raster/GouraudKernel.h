/*
 * Turns one pixel's interpolated vertex colour into a store to the destination, with the format
 * group fixed at compile time. Shade takes the 16.16 channel values in the order Layout gives,
 * sorts the pixel by alpha, and only in the blending case reads what is already there. Each format
 * has its own blend, and their roundings differ. No state is kept between pixels, so overlapping
 * triangles depend on draw order alone.
 */
#pragma once

#include "engine/raster/PixelFormats.h"
#include "engine/raster/TriangleSkeleton.h"

#include <cstdint>
#include <type_traits>

// The per-pixel work of the untextured fillers with vertex colours: alpha, red,
// green and blue are interpolated; alpha above 240 writes opaque, alpha of 8 or
// less leaves the pixel, everything between blends.
namespace Engine::Raster {

template <int Group>
struct GouraudKernel {
    static constexpr bool kTextured = false;
    static constexpr bool kBilinear = false;
    static constexpr bool kVertexColoured = true;
    // Sets the width of Pixel, and so how many bytes each load and store through p touches: four
    // for these two groups, two for the 16-bit ones.
    static constexpr bool kWide = Group == GroupArgb8888 || Group == GroupRgb888;

    using Pixel = std::conditional_t<kWide, uint32_t, uint16_t>;
    using Layout = InterpolantLayout<false, true>;

    // Empty because nothing per draw is needed; MakeContext ignores the texture and the tint, so
    // neither affects the colour.
    struct Context { };
    static Context MakeContext(const SoftwareTriangleTexture*, const SoftwareTriangleColor*) { return {}; }

    template <bool Inside = false>
    static void Shade(Pixel* p, const std::array<int32_t, Layout::kCount>& values, const Context&)
    {
        const uint32_t alpha = static_cast<uint32_t>(values[Layout::kA]);
        const uint32_t r = static_cast<uint32_t>(values[Layout::kR]);
        const uint32_t g = static_cast<uint32_t>(values[Layout::kG]);
        const uint32_t b = static_cast<uint32_t>(values[Layout::kB]);
        const uint32_t red = (r >> 16) & 0xFF;
        const uint32_t green = (g >> 16) & 0xFF;
        const uint32_t blue = (b >> 16) & 0xFF;
        // Compared with the fraction still in place: 240.5 is written opaque, while exactly 240
        // blends.
        if (alpha > 0xF00000) {
            if constexpr (kWide)
                *p = PackArgb(0xFF, red, green, blue);
            else if constexpr (Group == GroupRgb565)
                *p = static_cast<uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
            else
                *p = static_cast<uint16_t>(((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3));
            return;
        }
        // Also keeps sa at 8 or more below, which the ARGB divisor relies on.
        if (alpha <= 0x80000)
            return;
        const uint32_t sa = alpha >> 16;
        // Blue is taken from bits 16 and up in the blends below, as the interpolant
        // stands.
        const uint32_t blueWide = b >> 16;
        if constexpr (Group == GroupArgb8888) {
            const uint32_t d = *p;
            const uint32_t da = d >> 24;
            // Combined alpha with 256 as one. Over an empty pixel (da 0) den equals sa, so the
            // division gives back the straight colour: red 100 at sa 128 makes sr 50, and 50 * 256
            // / 128 is 100, stored with alpha 127.
            const uint32_t den = 256 - (((256 - da) * (256 - sa)) >> 8); // at least 8
            const uint32_t sr = (r * sa) >> 24;
            const uint32_t sg = ((g >> 8) * sa) >> 16;
            const uint32_t sb = (blueWide * sa) >> 8;
            auto mix = [&](uint32_t dc, uint32_t sc) {
                return DivideSmall(((dc * da) >> 8) * (256 - sa) + sc * 256, den) & 0xFF;
            };
            *p = PackArgb(den - 1, mix((d >> 16) & 0xFF, sr), mix((d >> 8) & 0xFF, sg), mix(d & 0xFF, sb));
        } else if constexpr (Group == GroupRgb888) {
            const uint32_t d = *p;
            // The weights add up to 255 but are divided by 256, so the sum cannot carry into the
            // next channel and comes out slightly dark: 255 over 255 at sa 128 gives 127 + 126 =
            // 253.
            const uint32_t keep = 255 - sa;
            const uint32_t outR = ((red * sa) >> 8) + ((((d >> 16) & 0xFF) * keep) >> 8);
            const uint32_t outG = ((green * sa) >> 8) + ((((d >> 8) & 0xFF) * keep) >> 8);
            const uint32_t outB = ((blueWide * sa) >> 8) + (((d & 0xFF) * keep) >> 8);
            *p = 0xFF000000u | (outR << 16) | (outG << 8) | outB;
        } else {
            const uint32_t d = *p;
            // Destination weight in thirty-seconds, 1 to 30 here as sa runs from 8 to 240. At sa
            // 128 it is 15, so full red over full red gives 14 + 15 = 29 of 31.
            const uint32_t inv = (255 - sa) >> 3;
            constexpr bool k565 = Group == GroupRgb565;
            const uint32_t dR = k565 ? (d >> 11) & 0x1F : (d >> 10) & 0x1F;
            const uint32_t dG = k565 ? (d >> 5) & 0x3F : (d >> 5) & 0x1F;
            const uint32_t dB = d & 0x1F;
            const uint32_t outR = ((dR * inv) >> 5) + (((red * sa) >> 8) >> 3);
            const uint32_t outG = ((dG * inv) >> 5) + (((green * sa) >> 8) >> (k565 ? 2 : 3));
            const uint32_t outB = ((dB * inv) >> 5) + (((blueWide * sa) >> 8) >> 3);
            *p = static_cast<uint16_t>(k565 ? (outR << 11) | (outG << 5) | outB : (outR << 10) | (outG << 5) | outB);
        }
    }
};

} // namespace Engine::Raster
