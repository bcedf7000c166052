/*
 * Draws six sprites with the device's rasteriser while a log records them, then replays the log
 * with the AVX2 kernel onto a copy of the same background and compares every byte. The log is set
 * through a process-wide call, so it has to be unset before the vector it points to goes away.
 */
#include "platform/SpriteAdditionLog.h"

#include "platform/Direct3DRaster.h"
#include "platform/Direct3DShadeWide.h"
#include "platform/DirectDrawInternal.h"
#include "tests/platform/SpriteRasterSetup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace platform::dd;

namespace {

// A frame's logged additions stand for its sprites: replayed by the sprite kernel onto the
// target as it was, they give the bytes the device drew, for stars between whole pixels, of rows
// ending in whole blocks of eight and not, clipped at the target's sides or not; with no log set
// nothing is logged.
TEST(SpriteAdditionLog, ReplayedAdditionsGiveTheDevicesPixels)
{
    const AddSpriteSixteenthsFunction add = WideAddSpriteSixteenths();
    if (!add)
        GTEST_SKIP() << "the processor lacks AVX2";
    constexpr int kTw = 32, kTh = 32, kW = 96, kH = 64;
    // A fixed seed gives the same texels and background on each run, so a failure can be repeated.
    std::mt19937 random(5);
    std::vector<uint32_t> texels(static_cast<size_t>(kTw) * kTh);
    for (uint32_t& t : texels)
        t = random() % 3 == 0 ? 0 : static_cast<uint32_t>(random());
    const RasterTexture texture{texels.data(), kTw, kTh};
    RasterSetup s = SpriteSetup(&texture, D3DBLEND_ONE);
    s.clip = {0, 0, kW, kH};
    std::vector<uint8_t> before(static_cast<size_t>(kW) * kH * 4);
    for (uint8_t& byte : before)
        byte = static_cast<uint8_t>(random());
    std::vector<uint8_t> drawn = before;
    // The target points into `drawn`, which must not be resized from here on. A row is 96 * 4 =
    // 384 bytes.
    s.target = {drawn.data(), kW * 4, kW, kH, MakePixelFormat(Layout::XRGB8888)};
    struct Star {
        float x, y;
        int w, h;
    };
    // The fractions are sixteenths, such as 2.5625 = 2 + 9/16. The fourth star sticks out on the
    // left, and the fifth on the right and below: 85.375 + 16 is past 96.
    const Star stars[] = {{3.5f, 2.5625f, 8, 8}, {20.8125f, 10.5f, 13, 9}, {40.25f, 30.9375f, 24, 20},
        {-4.6875f, 40.125f, 16, 12}, {85.375f, 55.5f, 16, 16}, {50.0f, 5.0f, 9, 24}};
    std::vector<SpriteAddition> log;
    LogSpriteAdditions(&log);
    size_t added = 0;
    for (const Star& star : stars) {
        const float x1 = star.x + static_cast<float>(star.w), y1 = star.y + static_cast<float>(star.h);
        // One texel falls on one pixel: a star 8 wide ends at u = 8 / 32 = 0.25.
        const float u1 = static_cast<float>(star.w) / kTw, v1 = static_cast<float>(star.h) / kTh;
        const uint32_t white = 0xFFFFFFFFu;
        const TLVertex quad[6] = {{star.x, star.y, 0, 1, white, 0, 0, 0}, {x1, star.y, 0, 1, white, 0, u1, 0},
            {star.x, y1, 0, 1, white, 0, 0, v1}, {x1, star.y, 0, 1, white, 0, u1, 0},
            {star.x, y1, 0, 1, white, 0, 0, v1}, {x1, y1, 0, 1, white, 0, u1, v1}};
        added += RasterSpriteQuad(s, quad) ? 1 : 0;
    }
    LogSpriteAdditions(nullptr);
    EXPECT_EQ(added, std::size(stars));
    ASSERT_EQ(log.size(), std::size(stars));
    std::vector<uint8_t> replayed = before;
    for (const SpriteAddition& a : log) {
        SCOPED_TRACE(testing::Message() << "the addition at " << a.x << ", " << a.y);
        // The kernel writes straight to memory, so each addition must lie inside the target before
        // it is replayed.
        ASSERT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.count <= kW && a.y + a.rows <= kH);
        EXPECT_EQ(
            add(a.texels, a.width, a.height, a.top, a.rows, a.first, a.fu, a.fv,
                replayed.data() + (static_cast<size_t>(a.y) * kW + static_cast<size_t>(a.x)) * 4, kW * 4, a.count),
            a.count);
    }
    EXPECT_TRUE(replayed == drawn);
    // Without this, equal pictures would also pass if neither side had drawn anything.
    EXPECT_TRUE(replayed != before);
    RasterSpriteQuad(s, std::vector<TLVertex>(6, TLVertex{}).data());
    EXPECT_EQ(log.size(), std::size(stars));
}

} // namespace
