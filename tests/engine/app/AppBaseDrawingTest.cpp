// Matrix and triangle drawing in a started application: the start fills the fillers' table, so
// a rotated image and a textured triangle reach the screen.
#include "AppBaseFixture.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/types/Color.h"
#include "engine/types/TexturedVertex.h"

#include <vector>

namespace apptest {
namespace {

void Fill(Engine::MemoryImage& image, int width, int height, uint32_t pixel)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width * height), pixel);
    image.SetBits(pixels.data(), width, height);
}

TEST_F(AppBaseTest, AStartedApplicationDrawsRotatedImagesAndTexturedTriangles)
{
    TestApp& app = MakeApp();
    app.Init();
    ASSERT_NE(app.mDDInterface, nullptr);
    Engine::DDImage* screen = app.mDDInterface->GetScreenImage();
    ASSERT_NE(screen, nullptr);

    Engine::Graphics g(screen);
    g.SetColor(Engine::Color::Black);
    g.FillRect(0, 0, app.mWidth, app.mHeight);
    g.SetColor(Engine::Color::White);
    Engine::MemoryImage green(&app);
    Fill(green, 20, 20, 0xFF00FF00);
    Engine::MemoryImage red(&app);
    Fill(red, 8, 8, 0xFFFF0000);
    // A 20 x 20 square at (100, 100) turned by 45 degrees about its centre (110, 110).
    g.DrawImageRotated(&green, 100, 100, 3.14159265358979 / 4);
    // A right triangle with its right angle at (300, 100).
    const Engine::TexturedVertex triangle[3]
        = {{300, 100, 0, 0, 0xFFFFFFFF}, {400, 100, 1, 0, 0xFFFFFFFF}, {300, 200, 0, 1, 0xFFFFFFFF}};
    g.DrawTexturedTriangles(&red, triangle, 1);

    ASSERT_TRUE(screen->LockSurface());
    const auto& desc = screen->mLockedDesc;
    auto at = [&](int x, int y) {
        const auto* row = static_cast<const uint8_t*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch;
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
    };
    const struct {
        int x, y;
        uint32_t rgb;
    } expected[] = {
        {110, 110, 0x00FF00}, // the centre
        {110, 98, 0x00FF00}, // above the unturned square, inside the turned one
        {97, 110, 0x00FF00},
        {101, 101, 0x000000}, // the unturned square's corner lies outside the turned one
        {118, 118, 0x000000},
        {320, 120, 0xFF0000}, // inside the triangle
        {301, 180, 0xFF0000},
        {390, 190, 0x000000}, // beyond its long edge
        {299, 150, 0x000000},
    };
    // The fillers' fixed-point steps may take a channel a step or two below full.
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16}) {
            const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (d < -4 || d > 4)
                return false;
        }
        return true;
    };
    for (const auto& e : expected)
        EXPECT_TRUE(near(at(e.x, e.y), e.rgb)) << e.x << "," << e.y << ": " << std::hex << at(e.x, e.y);
    screen->UnlockSurface();
}

} // namespace
} // namespace apptest
