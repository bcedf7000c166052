#pragma once

#include "engine/raster/SoftwareTriangleFillers.h"
#include "engine/types/TextureView.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace RasterTest {

// The filler table is filled once for all tests.
inline const Engine::SoftwareTriangleFiller* Table()
{
    static const bool filled = (Engine::InitSoftwareTriangleFillers(), true);
    (void)filled;
    return Engine::gSoftwareTriangleFillers;
}

// Texels and the rasteriser's view of them, the alpha flags set as images set them: some
// texel fully transparent, some translucent.
struct Texels {
    std::vector<uint32_t> texels;
    Engine::TextureView view;

    Texels(const uint32_t* first, int width, int height)
        : texels(first, first + std::size_t(width) * std::size_t(height))
    {
        view.mBits = texels.data();
        view.mWidth = view.mPitch = width;
        view.mHeight = height;
        for (uint32_t t : texels) {
            const uint32_t alpha = t >> 24;
            if (alpha == 0)
                view.mFlags |= Engine::TextureView::kHasTrans;
            else if (alpha != 255)
                view.mFlags |= Engine::TextureView::kHasAlpha;
        }
    }
    Texels(int width, int height, uint32_t texel)
        : Texels(std::vector<uint32_t>(std::size_t(width) * std::size_t(height), texel).data(), width, height)
    {
    }
};

inline Engine::SoftwareTriangleVertex Vertex(double x, double y)
{
    Engine::SoftwareTriangleVertex v{};
    v.x = static_cast<int32_t>(x * 65536.0);
    v.y = static_cast<int32_t>(y * 65536.0);
    return v;
}

// 8-bit channels in the fillers' form (value in bits 16..23).
inline void SetColor(Engine::SoftwareTriangleVertex& v, uint32_t argb)
{
    v.a = static_cast<int32_t>(((argb >> 24) & 0xFF) << 16);
    v.r = static_cast<int32_t>(((argb >> 16) & 0xFF) << 16);
    v.g = static_cast<int32_t>(((argb >> 8) & 0xFF) << 16);
    v.b = static_cast<int32_t>((argb & 0xFF) << 16);
}

// A destination of width x height pixels surrounded by a guard band of `guard`
// pixels on every side, each guard pixel holding a marker value.
template <class Pixel>
struct GuardedSurface {
    static constexpr Pixel kMarker = static_cast<Pixel>(0xA5C3E1F7u);
    int width, height, guard;
    std::vector<Pixel> pixels;

    GuardedSurface(int w, int h, int g, Pixel fill)
        : width(w), height(h), guard(g), pixels(std::size_t(w + 2 * g) * std::size_t(h + 2 * g), kMarker)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                At(x, y) = fill;
    }
    int Stride() const { return width + 2 * guard; }
    uint32_t Pitch() const { return static_cast<uint32_t>(Stride() * sizeof(Pixel)); }
    Pixel& At(int x, int y) { return pixels[std::size_t(y + guard) * Stride() + std::size_t(x + guard)]; }
    void* Origin() { return &At(0, 0); }
    bool GuardIntact() const
    {
        for (int y = -guard; y < height + guard; ++y)
            for (int x = -guard; x < width + guard; ++x) {
                bool inside = x >= 0 && x < width && y >= 0 && y < height;
                if (!inside && pixels[std::size_t(y + guard) * Stride() + std::size_t(x + guard)] != kMarker)
                    return false;
            }
        return true;
    }
};

// One pixel shaded by the filler at `index`: a triangle that covers exactly pixel
// (1, 1) of a 3 x 3 destination, with the same u, v and colour at every vertex.
struct OnePixel {
    int index = 16;
    std::vector<uint32_t> texels{0xFFFFFFFF};
    int textureWidth = 1;
    int32_t u = 0x8000, v = 0x8000;
    uint32_t vertexColor = 0xFFFFFFFF;
    Engine::SoftwareTriangleColor tint{255, 255, 255, 255};
    uint32_t destination = 0;
    uint32_t surround = 0x12345678; // the other eight pixels, which must not change

    // The pixel after drawing; `untouched` tells whether the neighbours kept theirs.
    uint32_t Draw(bool* untouched = nullptr) const
    {
        Engine::SoftwareTriangleVertex vertices[3] = {Vertex(1, 1), Vertex(2, 1), Vertex(1, 2)};
        for (auto& vertex : vertices) {
            vertex.u = u;
            vertex.v = v;
            SetColor(vertex, vertexColor);
        }
        Engine::SoftwareTriangleTexture texture{texels.data(), textureWidth, static_cast<uint32_t>(texels.size())};
        const bool wide = index < 64;
        uint32_t result;
        bool same = true;
        if (wide) {
            uint32_t pixels[9];
            for (uint32_t& p : pixels)
                p = surround;
            pixels[4] = destination;
            Table()[index](vertices, pixels, 12, &texture, &tint);
            result = pixels[4];
            for (int i = 0; i < 9; ++i)
                same = same && (i == 4 || pixels[i] == surround);
        } else {
            uint16_t pixels[9];
            for (uint16_t& p : pixels)
                p = static_cast<uint16_t>(surround);
            pixels[4] = static_cast<uint16_t>(destination);
            Table()[index](vertices, pixels, 6, &texture, &tint);
            result = pixels[4];
            for (int i = 0; i < 9; ++i)
                same = same && (i == 4 || pixels[i] == static_cast<uint16_t>(surround));
        }
        if (untouched)
            *untouched = same;
        return result;
    }
};

// 16-bit fields for readable expectations.
inline uint32_t Fields565(uint32_t r, uint32_t g, uint32_t b) { return (r << 11) | (g << 5) | b; }
inline uint32_t Fields555(uint32_t r, uint32_t g, uint32_t b) { return (r << 10) | (g << 5) | b; }

} // namespace RasterTest
