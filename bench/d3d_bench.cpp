// Frames drawn through the 3-D renderer (the software device) beside the same frames on the 2-D
// path, in turns within each repetition (goal: the 3-D time at most twice the 2-D time).
//
// The frame is the one of the surface benchmark: about 200 sprites of 16 to 256 pixels with
// antialiased edges and opaque interiors, fills, a tinted and an additive blit and a stretch,
// drawn through Graphics onto the screen image. Textures are built in the warm-up. Further
// cases: the frame with every sprite's pixels changed before each draw (re-upload), a rotated
// and a linear-filtered blit, and 250 textured triangles. Last, the title's stars of the main
// menu as the device rasterises them: small additive sprites between whole pixels over a 16-bit
// target (and over a 32-bit one), taken as rectangles beside the same sprites as two triangles
// each, and its translucent layers blitted over that target.

#include "RunWithRatios.h"
#include "ScreenDisplay.h"
#include "engine/graphics/D3DInterface.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/DDInterfaceSeam.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/raster/SoftwareTriangleFillers.h"
#include "platform/Direct3DRaster.h"
#include "platform/DirectDrawEnvironment.h"
#include "platform/DirectDrawTypes.h"
#include "tests/platform/SpriteRasterSetup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

using Engine::Color;
using Engine::MemoryImage;
using Engine::Rect;

constexpr int kWidth = 800, kHeight = 600;

// A disc with an opaque body, an antialiased rim and transparent corners.
std::vector<uint32_t> SpritePixels(int w, int h, uint32_t seed)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    const double rx = w / 2.0, ry = h / 2.0, edge = 3.0 / std::max(rx, 1.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry, r = std::sqrt(dx * dx + dy * dy);
            const uint32_t alpha = r < 1.0 - edge ? 255 : r < 1.0 ? uint32_t(255 * (1.0 - r) / edge) : 0;
            pixels[static_cast<size_t>(y) * w + x] = alpha << 24 | (uint32_t(x * 3 + seed) & 0xFF) << 16
                | (uint32_t(y * 5 + seed) & 0xFF) << 8 | uint32_t((x + y) & 0xFF);
        }
    return pixels;
}

Engine::DDInterface& Display(bool threeD)
{
    // The 2-D path draws triangles through the software fillers, which the application fills in.
    Engine::InitSoftwareTriangleFillers();
    return ScreenDisplays(threeD);
}

// Draws `frame` on each display in turn, ending the 3-D scene as the redraw does.
void Turns(benchmark::State& state, const std::function<void(Engine::DDImage*)>& frame)
{
    Engine::DDInterface& threeD = Display(true);
    Engine::DDInterface& twoD = Display(false);
    auto run = [&](Engine::DDInterface& display) {
        frame(display.GetScreenImage());
        display.mD3DInterface->EndScene();
    };
    Bench::Contest(state, {{"3d", [&] { run(threeD); }}, {"2d", [&] { run(twoD); }}}, {{"2d", 2.0}});
}

struct FrameSprite {
    int mX, mY;
    std::unique_ptr<MemoryImage> mImage;
};

std::vector<FrameSprite> MakeSprites()
{
    std::mt19937 random(2024);
    std::vector<FrameSprite> sprites;
    for (int i = 0; i < 200; ++i) {
        const int w = 16 + static_cast<int>(random() % (i % 10 == 0 ? 241 : 96));
        const int h = 16 + static_cast<int>(random() % (i % 10 == 0 ? 241 : 96));
        const int x = static_cast<int>(random() % (kWidth - w)), y = static_cast<int>(random() % (kHeight - h));
        auto image = std::make_unique<MemoryImage>();
        const std::vector<uint32_t> pixels = SpritePixels(w, h, static_cast<uint32_t>(i));
        image->SetBits(pixels.data(), w, h);
        sprites.push_back({x, y, std::move(image)});
    }
    return sprites;
}

void FrameCase(benchmark::State& state, bool changing)
{
    static std::vector<FrameSprite> sprites = MakeSprites();
    static MemoryImage stretchSource = [] {
        MemoryImage image;
        const std::vector<uint32_t> pixels = SpritePixels(100, 80, 9);
        image.SetBits(pixels.data(), 100, 80);
        return image;
    }();
    const Rect fills[] = {Rect(0, 0, 800, 40), Rect(20, 500, 300, 80), Rect(600, 100, 150, 300)};
    uint32_t generation = 0;
    Turns(state, [&](Engine::DDImage* screen) {
        if (changing) {
            ++generation;
            for (FrameSprite& s : sprites) {
                s.mImage->GetBits()[0] = generation;
                s.mImage->OnBitsChanged();
            }
        }
        screen->LockSurface();
        Engine::Graphics g(screen);
        g.SetColor(Color(20, 40, 60, 160));
        for (const Rect& r : fills)
            g.FillRect(r);
        g.SetColor(Color::White);
        for (size_t i = 0; i < sprites.size(); ++i) {
            if (i == 10) {
                g.SetColorizeImages(true);
                g.SetColor(Color(255, 200, 120, 180));
            } else if (i == 11) {
                g.SetColor(Color::White);
                g.SetDrawMode(1);
            }
            g.DrawImage(sprites[i].mImage.get(), sprites[i].mX, sprites[i].mY);
            if (i == 11) {
                g.SetColorizeImages(false);
                g.SetDrawMode(0);
            }
        }
        g.SetFastStretch(true);
        g.DrawImage(&stretchSource, 300, 200, 200, 160);
        screen->UnlockSurface();
    });
}

void BM_Frame(benchmark::State& state) { FrameCase(state, false); }
void BM_FrameReupload(benchmark::State& state) { FrameCase(state, true); }

MemoryImage& Picture()
{
    static MemoryImage picture = [] {
        MemoryImage image;
        const std::vector<uint32_t> pixels = SpritePixels(256, 256, 5);
        image.SetBits(pixels.data(), 256, 256);
        return image;
    }();
    return picture;
}

void BM_Rotated(benchmark::State& state)
{
    const Rect all(0, 0, kWidth, kHeight);
    Turns(state, [&](Engine::DDImage* screen) {
        for (int i = 0; i < 8; ++i)
            screen->BlitRotated(&Picture(), 100.0f + 70 * i, 200, Rect(0, 0, 256, 256), all, Color::White, 0,
                0.3 + 0.2 * i, 128.0f, 128.0f);
    });
}

void BM_LinearFiltered(benchmark::State& state)
{
    const Rect all(0, 0, kWidth, kHeight);
    Turns(state, [&](Engine::DDImage* screen) {
        for (int i = 0; i < 8; ++i)
            screen->BlitAtFloat(
                &Picture(), 10.25f + 60 * i, 100.5f + 20 * i, Rect(0, 0, 256, 256), all, Color::White, 0);
    });
}

void BM_Triangles(benchmark::State& state)
{
    std::vector<Engine::TexturedVertex> vertices;
    std::mt19937 random(3);
    for (int i = 0; i < 250 * 3; ++i) {
        const float x = float(random() % 780), y = float(random() % 580);
        vertices.push_back({x, y, x / kWidth, y / kHeight, 0});
    }
    // Small triangles: each corner near the first of its triangle.
    for (size_t i = 0; i < vertices.size(); i += 3)
        for (size_t k = 1; k < 3; ++k) {
            vertices[i + k].mX = vertices[i].mX + float(k == 1 ? 40 : 10);
            vertices[i + k].mY = vertices[i].mY + float(k == 1 ? 8 : 40);
            vertices[i + k].mU = vertices[i + k].mX / kWidth;
            vertices[i + k].mV = vertices[i + k].mY / kHeight;
        }
    const Rect all(0, 0, kWidth, kHeight);
    Turns(state, [&](Engine::DDImage* screen) {
        screen->BlitTexturedTriangles(&Picture(), vertices.data(), 250, all, Color::White, 0, 0, 0, false);
    });
}

// The rasteriser set up as for the game's sprites onto the 800 x 600 RGB 565 pixels, sampled
// through `filter`, the target weighed by `destBlend`.
platform::dd::RasterSetup BlendOntoRgb565(
    std::vector<uint16_t>& pixels, const platform::dd::RasterTexture& texture, uint32_t filter, uint32_t destBlend)
{
    using namespace platform::dd;
    RasterSetup s = SpriteSetup(&texture, destBlend);
    s.target
        = {reinterpret_cast<uint8_t*>(pixels.data()), kWidth * 2, kWidth, kHeight, MakePixelFormat(Layout::RGB565)};
    s.clip = {0, 0, kWidth, kHeight};
    s.state.magFilter = s.state.minFilter = filter;
    return s;
}

// 150 stars of 32 x 32 texels, cells of a 32 x 256 texture clear but for a soft disc, at places
// between whole pixels, added onto an 800 x 600 RGB 565 target (or XRGB 8888, as the player's
// desktop mostly has it).
void StarsCase(benchmark::State& state, platform::dd::Layout layout)
{
    using namespace platform::dd;
    constexpr int kCell = 32, kCells = 8;
    std::vector<uint32_t> texels(size_t(kCell) * kCell * kCells);
    for (int y = 0; y < kCell * kCells; ++y)
        for (int x = 0; x < kCell; ++x) {
            const double dx = x + 0.5 - kCell / 2.0, dy = y % kCell + 0.5 - kCell / 2.0;
            const double r = std::sqrt(dx * dx + dy * dy) / (4.0 + y / kCell);
            const uint32_t alpha = r < 1.0 ? uint32_t(255 * (1.0 - r)) : 0;
            texels[size_t(y) * kCell + x] = alpha << 24 | 0xFFE0A0u;
        }
    // The texture keeps its rows' reaches, as the device's textures do.
    std::vector<int32_t> reach(2 * kCell * kCells, -1);
    const RasterTexture texture{texels.data(), kCell, kCell * kCells, reach.data()};
    std::vector<uint16_t> pixels(size_t(kWidth) * kHeight, 0x2104);
    std::vector<uint32_t> wide(size_t(kWidth) * kHeight, 0x202020u);
    RasterSetup s = BlendOntoRgb565(pixels, texture, D3DTFG_LINEAR, D3DBLEND_ONE);
    if (layout == Layout::XRGB8888)
        s.target = {reinterpret_cast<uint8_t*>(wide.data()), kWidth * 4, kWidth, kHeight, MakePixelFormat(layout)};
    std::vector<TLVertex> stars;
    std::mt19937 random(5);
    for (int i = 0; i < 150; ++i) {
        const float x0 = float(random() % 7000) / 10.0f + 20, y0 = float(random() % 2000) / 10.0f + 20;
        const float x1 = x0 + kCell, y1 = y0 + kCell;
        const float v0 = float(i % kCells) / kCells, v1 = float(i % kCells + 1) / kCells;
        const uint32_t white = 0xFFFFFFFFu;
        stars.insert(stars.end(),
            {{x0, y0, 0, 1, white, 0, 0, v0}, {x1, y0, 0, 1, white, 0, 1, v0}, {x0, y1, 0, 1, white, 0, 0, v1},
                {x1, y0, 0, 1, white, 0, 1, v0}, {x0, y1, 0, 1, white, 0, 0, v1}, {x1, y1, 0, 1, white, 0, 1, v1}});
    }
    auto draw = [&](bool quads) {
        for (size_t i = 0; i < stars.size(); i += 6)
            if (!quads || !RasterSpriteQuad(s, &stars[i])) {
                RasterTriangle(s, stars[i], stars[i + 1], stars[i + 2]);
                RasterTriangle(s, stars[i + 3], stars[i + 4], stars[i + 5]);
            }
        benchmark::DoNotOptimize(s.target.pixels);
    };
    Bench::Contest(state, {{"quads", [&] { draw(true); }}, {"triangles", [&] { draw(false); }}});
}

void BM_Stars(benchmark::State& state) { StarsCase(state, platform::dd::Layout::RGB565); }
void BM_StarsXrgb(benchmark::State& state) { StarsCase(state, platform::dd::Layout::XRGB8888); }

// The menu's translucent layers (water, fog) as the device blits them: a 512 x 256 picture of
// clear, translucent and opaque stretches drawn one to one with its alpha over an 800 x 600 RGB
// 565 target, eight times over, each a rectangle of its own.
void BM_Layers(benchmark::State& state)
{
    using namespace platform::dd;
    constexpr int kW = 512, kH = 256;
    std::vector<uint32_t> texels(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int band = (x / 64 + y / 32) % 4;
            const uint32_t alpha = band == 0 ? 0 : band == 3 ? 255 : uint32_t(20 + (x * 7 + y * 3) % 200);
            texels[size_t(y) * kW + x] = alpha << 24 | uint32_t(x * 0x10203 + y * 0x30201) % 0xFFFFFFu;
        }
    const RasterTexture texture{texels.data(), kW, kH};
    std::vector<uint16_t> pixels(size_t(kWidth) * kHeight, 0x2104);
    const RasterSetup s = BlendOntoRgb565(pixels, texture, D3DTFG_POINT, D3DBLEND_INVSRCALPHA);
    const uint32_t white = 0xFFFFFFFFu;
    std::vector<TLVertex> strips;
    for (int i = 0; i < 8; ++i) {
        const float left = float(i * 37) - 0.5f, top = float(i * 41) - 0.5f;
        strips.insert(strips.end(),
            {{left, top, 0, 1, white, 0, 0, 0}, {left, top + kH, 0, 1, white, 0, 0, 1},
                {left + kW, top, 0, 1, white, 0, 1, 0}, {left + kW, top + kH, 0, 1, white, 0, 1, 1}});
    }
    Bench::Contest(state, {{"layers", [&] {
                                for (size_t i = 0; i < strips.size(); i += 4)
                                    RasterAxisQuad(s, &strips[i]);
                                benchmark::DoNotOptimize(pixels.data());
                            }}});
}

void Configure(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); }

BENCHMARK(BM_Frame)->Apply(Configure);
BENCHMARK(BM_FrameReupload)->Apply(Configure);
BENCHMARK(BM_Rotated)->Apply(Configure);
BENCHMARK(BM_LinearFiltered)->Apply(Configure);
BENCHMARK(BM_Triangles)->Apply(Configure);
BENCHMARK(BM_Stars)->Apply(Configure);
BENCHMARK(BM_StarsXrgb)->Apply(Configure);
BENCHMARK(BM_Layers)->Apply(Configure);

} // namespace

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
