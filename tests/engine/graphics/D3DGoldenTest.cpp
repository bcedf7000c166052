// 3-D frames against golden pictures, and opaque sprites drawn alike on the 3-D and 2-D paths.
#include "D3DTestDisplay.h"
#include "GoldenImage.h"
#include "engine/graphics/D3DTextures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace Engine;
using namespace platform::dd;

namespace {

struct Screen {
    const char* name;
    Layout desktop;
    bool windowed;
};
const Screen kScreens[] = {{"xrgb8888", Layout::XRGB8888, true}, {"rgb565", Layout::XRGB8888, false}};

DisplayConfig ConfigOf(const Screen& screen)
{
    DisplayConfig config;
    config.desktopLayout = screen.desktop;
    config.desktopWidth = 320;
    config.desktopHeight = 240;
    return config;
}

// A 300 x 200 picture with smooth colours, a translucent band and a clear corner.
void FillPicture(MemoryImage& image)
{
    D3DTest::Fill(image, 300, 200, [](int x, int y) {
        uint32_t alpha = (y >= 150 && y < 170) ? 0x80u : 0xFFu;
        if (x < 20 && y < 20)
            alpha = 0;
        return alpha << 24 | uint32_t(x * 255 / 299) << 16 | uint32_t(y * 255 / 199) << 8 | uint32_t((x + y) % 256);
    });
}

class D3DGolden : public testing::TestWithParam<Screen> { };

TEST_P(D3DGolden, SceneOfEveryDrawing)
{
    MemoryImage picture, sprite;
    FillPicture(picture);
    picture.mD3DFlags = kTextureFlag64; // cut into 64 x 64 pieces
    D3DTest::Fill(sprite, 24, 24, [](int x, int y) {
        const int d = (x - 12) * (x - 12) + (y - 12) * (y - 12);
        const uint32_t alpha = d < 100 ? 255u : (d < 144 ? 128u : 0u);
        return alpha << 24 | 0xE0A040u;
    });
    D3DTest::Display3D display(ConfigOf(GetParam()), GetParam().windowed, 320, 240);
    ASSERT_EQ(display.Result(), 0);
    DDImage& screen = display.Screen();
    const Rect all(0, 0, 320, 240);

    screen.FillRect(all, Color(40, 50, 60), 0);
    // Textured triangles across the picture's pieces, point and linear.
    const TexturedVertex triangles[6] = {{5, 5, 0, 0, 0}, {155, 5, 1, 0, 0}, {5, 105, 0, 1, 0},
        {160, 110, 1, 1, 0xFF80FF80}, {10, 110, 0, 1, 0}, {160, 10, 1, 0, 0}};
    screen.BlitTexturedTriangles(&picture, triangles, 1, all, Color::White, 0, 0, 0, false);
    screen.BlitTexturedTriangles(&picture, triangles + 3, 1, all, Color::White, 0, 0, 0, true);
    // The sprite in each draw mode, at a whole and at a fractional position.
    for (int mode = 0; mode < 3; ++mode) {
        screen.Blit(&sprite, 170 + mode * 30, 5, Rect(0, 0, 24, 24), Color(255, 255, 255, 200), mode);
        screen.BlitAtFloat(&sprite, 170.5f + mode * 30, 35.25f, Rect(0, 0, 24, 24), all, Color::White, mode);
    }
    // A rotated and a mirrored stretched part of the picture, both clipped.
    const Rect clip(160, 60, 150, 170);
    screen.BlitRotated(&picture, 190, 80, Rect(40, 40, 80, 60), clip, Color::White, 0, 0.6, 40.0f, 30.0f);
    screen.BlitStretchedMirrored(&picture, Rect(150, 170, 120, 90), Rect(0, 100, 60, 45), clip, Color::White, 0, false);
    // A polygon clipped by a rectangle, and lines.
    const IntPoint star[5] = {{40, 120}, {110, 140}, {60, 230}, {20, 180}, {0, 150}};
    const Rect polygonClip(10, 130, 90, 80);
    screen.FillPolygon3D(star, 5, &polygonClip, Color(200, 40, 40, 160), 0, 0, 0, false);
    screen.DrawLine(5, 235, 150, 200, Color(255, 255, 0), 0);
    screen.DrawLine(300, 5, 300, 50, Color::White, 1);

    std::vector<uint32_t> frame = display.Frame();
    EXPECT_TRUE(TestSupport::MatchesGolden(
        std::string("graphics/d3d-scene-") + GetParam().name, TestSupport::Picture{frame.data(), 320, 240, 320 * 4}));
}

TEST_P(D3DGolden, OpaqueSpritesAtWholePositionsMatchTheTwoDPath)
{
    MemoryImage sprite, wide;
    std::mt19937 random(11);
    D3DTest::Fill(sprite, 37, 29, [&](int, int) { return 0xFF000000u | (random() & 0xFFFFFFu); });
    D3DTest::Fill(wide, 300, 70, [&](int, int) { return 0xFF000000u | (random() & 0xFFFFFFu); });
    // Full-colour textures ("a8r8g8b8"): opaque images otherwise take 5-6-5 ones.
    sprite.mD3DFlags = wide.mD3DFlags = kTextureFlagNoR5G6B5;
    auto draw = [&](bool threeD) {
        DDTest::Display display(ConfigOf(GetParam()));
        display.Settings().mWidth = 320;
        display.Settings().mHeight = 240;
        display->mIs3D = threeD;
        EXPECT_EQ(display->Init(nullptr, GetParam().windowed), 0);
        DDImage& screen = *display->GetScreenImage();
        screen.FillRect(Rect(0, 0, 320, 240), Color(0, 0, 0), 0);
        screen.Blit(&sprite, 3, 4, Rect(0, 0, 37, 29), Color::White, 0);
        screen.Blit(&sprite, 300, 220, Rect(0, 0, 37, 29), Color::White, 0); // clipped by the screen
        screen.Blit(&wide, 10, 100, Rect(5, 3, 290, 60), Color::White, 0); // across texture pieces
        display->mD3DInterface->EndScene();
        std::vector<uint32_t> argb;
        EXPECT_TRUE(display->mDrawSurface->ReadPixels(argb));
        // The images outlive this display: it lets go of their textures now.
        display->mD3DInterface->Cleanup();
        return argb;
    };
    const std::vector<uint32_t> twoD = draw(false), threeD = draw(true);
    ASSERT_EQ(twoD.size(), threeD.size());
    for (size_t i = 0; i < twoD.size(); ++i)
        ASSERT_EQ(threeD[i], twoD[i]) << "pixel " << i % 320 << "," << i / 320;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, D3DGolden, testing::ValuesIn(kScreens), [](const auto& info) { return std::string(info.param.name); });

} // namespace
