// Blits and a presented frame against golden pictures.
#include "DDTestDisplay.h"
#include "GoldenImage.h"
#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "platform/DirectDrawEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

// A 16 x 12 source: colour ramps, a translucent band and a transparent corner, so that each
// way of blitting shows how it samples and blends.
void FillSource(MemoryImage& image)
{
    std::vector<uint32_t> pixels(16 * 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            // Rows 8 to 11 are half opaque and the 3x3 corner is fully transparent. The corner
            // keeps its colours, so a blit that ignores alpha would show them.
            uint32_t alpha = y >= 8 ? 0x80u : 0xFFu;
            if (x < 3 && y < 3)
                alpha = 0;
            // The ramps end at 240, 220 and 75, so each channel stays within its byte and does not
            // spill into the next.
            pixels[size_t(y) * 16 + size_t(x)]
                = alpha << 24 | uint32_t(x * 16) << 16 | uint32_t(y * 20) << 8 | uint32_t(255 - x * 12);
        }
    image.SetBits(pixels.data(), 16, 12);
}

// A checked grey background.
void FillBackground(MemoryImage& image, int width, int height)
{
    // Opaque squares of 4x4 pixels in two greys, which let blended edges and wrong offsets stand
    // out.
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] = ((x / 4 + y / 4) % 2) ? 0xFF404040u : 0xFF606060u;
    image.SetBits(pixels.data(), width, height);
}

TestSupport::Picture PictureOf(MemoryImage& image)
{
    // The last value is the length of a row in bytes: 4 for each pixel, with no gap between rows.
    return {image.GetBits(), image.GetWidth(), image.GetHeight(), image.GetWidth() * 4};
}

TEST(GoldenGraphics, RotatedBlit)
{
    MemoryImage source, screen;
    FillSource(source);
    FillBackground(screen, 40, 40);
    Graphics g(&screen);
    g.DrawImageRotated(&source, 12, 14, 0.6);
    EXPECT_TRUE(TestSupport::MatchesGolden("graphics/rotated-blit", PictureOf(screen)));
}

TEST(GoldenGraphics, StretchedBlit)
{
    MemoryImage source, screen;
    FillSource(source);
    FillBackground(screen, 48, 32);
    Graphics g(&screen);
    // 16x12 grows to 41x25, no whole multiple either way, so the picture depends on how source
    // pixels are picked.
    g.DrawImage(&source, Rect(2, 3, 41, 25), Rect(0, 0, 16, 12));
    EXPECT_TRUE(TestSupport::MatchesGolden("graphics/stretched-blit", PictureOf(screen)));
}

TEST(GoldenGraphics, AdditiveBlit)
{
    MemoryImage source, screen;
    FillSource(source);
    FillBackground(screen, 24, 20);
    Graphics g(&screen);
    g.SetDrawMode(DRAWMODE_ADDITIVE);
    // At 4,4 the source ends at column 19 and row 15, leaving a border of plain background on all
    // sides.
    g.DrawImage(&source, 4, 4);
    EXPECT_TRUE(TestSupport::MatchesGolden("graphics/additive-blit", PictureOf(screen)));
}

TEST(GoldenGraphics, FramePresentedThroughTheDisplay)
{
    DDTest::Display display;
    display.Settings().mWidth = 64;
    display.Settings().mHeight = 48;
    ASSERT_EQ(display->Init(nullptr, true), 0);
    DDImage* screen = display->GetScreenImage();
    Graphics g(screen);
    g.SetColor(Color(20, 40, 90));
    g.FillRect(0, 0, 64, 48);
    MemoryImage source;
    FillSource(source);
    g.DrawImage(&source, 6, 5);
    // The translucent band is now blended onto the display's surface while being scaled by 2.25
    // and 2.5.
    g.DrawImage(&source, Rect(24, 10, 36, 30), Rect(0, 0, 16, 12));
    g.SetColor(Color(255, 200, 0));
    g.DrawLine(0, 47, 63, 0);
    ASSERT_TRUE(display->Redraw());

    platform::dd::Frame frame;
    // The capture reads the primary, so the golden picture covers the presenting step as well as
    // the drawing.
    ASSERT_TRUE(platform::dd::CapturePrimary(frame));
    // The capture spans the whole primary; only the 64x48 window at its corner is compared.
    EXPECT_TRUE(TestSupport::MatchesGolden(
        "graphics/presented-frame", {frame.argb.data(), frame.width, frame.height, frame.width * 4}, 0, 0, 64, 48));
}

} // namespace
