/*
 * Stress-tests the strip drawing with random geometry, textures, colours and clip rectangles. Each
 * batch picks a clip rectangle, resets the whole surface to the marker value, draws 100 strips and
 * then scans for marker pixels that changed where they should not. The guard band catches writes
 * off the surface, the scan those inside the surface but outside the clip. Each format runs with
 * its own seed.
 */
#include "RasterTestSupport.h"
#include "engine/raster/SoftwareTriangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

using namespace RasterTest;
using Engine::TexturedVertex;

namespace {

constexpr int kWidth = 120, kHeight = 80, kGuard = 48;

// Random strips with random options into all four formats: whatever the geometry
// (nearly horizontal edges, slivers, vertices far outside, texture coordinates
// far outside 0..1), nothing is written outside the clip rectangle, and nothing
// is read outside the texels (AddressSanitizer watches the reads).
template <class Pixel>
void DrawRandomly(int format, uint32_t seed)
{
    // Called only for its side effect, filling the filler table before the first strip is drawn.
    Table();
    std::mt19937 random(seed);
    // All choices come from the one generator, so adding or moving a draw changes every later
    // case. The distribution's algorithm is left to the standard library, so the same seed can
    // give other triangles elsewhere.
    auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    auto chance = [&](double p) { return uniform(0, 1) < p; };

    // Held by pointer because each view points into its own Texels; a copied Texels would keep a
    // view of the original's storage.
    std::vector<std::unique_ptr<Texels>> textures;
    for (int i = 0; i < 6; ++i) {
        const int w = 1 + int(random() % 7), h = 1 + int(random() % 7);
        std::vector<uint32_t> texels(size_t(w) * size_t(h));
        // The first two textures are opaque, so neither alpha flag gets set for them; the other
        // four take random alphas.
        for (uint32_t& t : texels)
            t = i < 2 ? (0xFF000000u | (random() & 0xFFFFFF)) : uint32_t(random());
        textures.push_back(std::make_unique<Texels>(texels.data(), w, h));
    }

    GuardedSurface<Pixel> surface(kWidth, kHeight, kGuard, 0);
    long drawn = 0;
    for (int batch = 0; batch < 100; ++batch) {
        // The size is drawn from what remains to the right and below, so the clip is never empty
        // and never leaves the surface: at clip_x 119 the width can only be 1.
        const int clip_x = int(random() % kWidth), clip_y = int(random() % kHeight);
        const Engine::Rect clip(
            clip_x, clip_y, 1 + int(random() % (kWidth - clip_x)), 1 + int(random() % (kHeight - clip_y)));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                surface.At(x, y) = GuardedSurface<Pixel>::kMarker;

        for (int n = 0; n < 100; ++n) {
            TexturedVertex strip[4];
            const int count = chance(0.5) ? 4 : 3;
            if (chance(0.4)) {
                // A slightly rotated quad: its long edges are nearly horizontal
                // or nearly vertical.
                const double angle = uniform(-2e-5, 2e-5) + (chance(0.5) ? 0 : M_PI / 2);
                // With half widths up to 150 and angles up to 2e-5, a long edge rises at most
                // about 0.006 pixels over its length.
                const double cx = uniform(-20, kWidth + 20), cy = uniform(-20, kHeight + 20);
                const double hw = uniform(0, 150), hh = chance(0.5) ? uniform(0, 0.01) : uniform(0, 3);
                // Strip order, not outline order: both upper corners, then both lower ones. The
                // texture coordinates follow from the index, so corner 1 gets (1, 0) and corner 2
                // gets (0, 1).
                const double corners[4][2] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
                for (int i = 0; i < 4; ++i) {
                    const double x = corners[i][0] * std::cos(angle) - corners[i][1] * std::sin(angle);
                    const double y = corners[i][0] * std::sin(angle) + corners[i][1] * std::cos(angle);
                    strip[i] = {float(cx + x), float(cy + y), float(i & 1), float(i >> 1), uint32_t(random())};
                }
            } else if (chance(0.3)) {
                // An edge 32768 and more times as wide as it is high that crosses
                // a row, the case where 32-bit edge steps overflow.
                const double y0 = int(random() % kHeight) - uniform(0, 0.004);
                const double x0 = uniform(-40, kWidth + 40), dx = uniform(-200, 200);
                const double y1 = y0 + uniform(0, std::abs(dx) / 40000);
                strip[0] = {float(x0), float(y0), 0, 0, uint32_t(random())};
                strip[1] = {float(x0 + dx), float(y1), 1, 0, uint32_t(random())};
                strip[2] = {float(uniform(-40, kWidth + 40)), float(y0 + uniform(-4, 4)), 0, 1, uint32_t(random())};
                strip[3] = {float(uniform(-40, kWidth + 40)), float(y0 + uniform(-4, 4)), 1, 1, uint32_t(random())};
            } else {
                const double spread = chance(0.2) ? 1000 : 60;
                for (auto& v : strip)
                    v = {float(uniform(-spread, kWidth + spread)), float(uniform(-spread, kHeight + spread)),
                        float(uniform(-3, 3)), float(uniform(-3, 3)), uint32_t(random())};
            }
            const Engine::TextureView* texture = chance(0.8) ? &textures[random() % textures.size()]->view : nullptr;
            const Engine::Color color = chance(0.5)
                ? Engine::Color::White
                : Engine::Color(int(random() % 256), int(random() % 256), int(random() % 256), int(random() % 256));
            Engine::SoftwareDrawTriangleStrip(strip, count, texture, color, 0, clip, surface.Origin(), surface.Pitch(),
                format, chance(0.5), chance(0.5));
        }

        // An ASSERT returns from this function only, which must therefore be void, and the caller
        // goes on to the next format.
        ASSERT_TRUE(surface.GuardIntact()) << "batch " << batch;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inside
                    = x >= clip.mX && x < clip.mX + clip.mWidth && y >= clip.mY && y < clip.mY + clip.mHeight;
                if (!inside) {
                    ASSERT_EQ(surface.At(x, y), GuardedSurface<Pixel>::kMarker) << x << ", " << y;
                } else if (surface.At(x, y) != GuardedSurface<Pixel>::kMarker) {
                    ++drawn;
                }
            }
    }
    // Without this a rasteriser that drew nothing would pass every check above.
    EXPECT_GT(drawn, kWidth * kHeight); // the strips do draw
}

} // namespace

TEST(RandomTriangles, NeverWriteOutsideTheClipRectangle)
{
    // The pixel type must match the format's size, since the pitch is computed from it.
    DrawRandomly<uint32_t>(0x8888, 1);
    DrawRandomly<uint32_t>(0x888, 2);
    DrawRandomly<uint16_t>(0x565, 3);
    DrawRandomly<uint16_t>(0x555, 4);
}
