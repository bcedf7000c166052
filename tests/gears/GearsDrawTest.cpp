// What the gears game draws: free and busy axes, shadows under the gears on axes, the border, the
// loose gears above it, faded over a free axis, and the tooth outlines.
#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "tests/gears/GearsFixture.h"
#include "tests/support/GoldenImage.h"

#include <boost/make_shared.hpp>
#include <cmath>

namespace {

using namespace gearstest;

// A picture of the ten-tooth type as its outline shows it: a disc to the base radius 20 and ten
// teeth narrowing from 12 wide on it to 6 at radius 28, with a light hub and a notch at angle 0,
// so that the turn shows.
boost::shared_ptr<Engine::MemoryImage> ten_tooth_picture()
{
    auto image = boost::make_shared<Engine::MemoryImage>();
    image->Create(58, 58);
    image->ClearBits();
    uint32_t* bits = image->GetBits();
    const float pitch = 6.2831855f / 10.0f, tooth = 12.066371f / 20.0f;
    for (int y = 0; y < 58; ++y) {
        for (int x = 0; x < 58; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - 29.0f, dy = static_cast<float>(y) + 0.5f - 29.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::atan2(dy, dx);
            // The angle from the nearest tooth's centre.
            const float from_centre = std::remainder(a - tooth * 0.5f, pitch);
            const float t = (r - 20.0f) / 8.0f;
            const float half_width = (6.0f * (1.0f - t) + 3.0f * t) / r;
            uint32_t pixel = 0;
            if (r < 5.0f)
                pixel = 0xFF303030;
            else if (r < 13.0f)
                pixel = std::fabs(a) < 0.35f ? 0xFFF0F0F0 : 0xFF8A5A20;
            else if (r < 20.0f || (r < 28.0f && std::fabs(from_centre) < half_width))
                pixel = 0xFFC08A40;
            bits[x + 58 * y] = pixel;
        }
    }
    image->OnBitsChanged();
    return image;
}

class GearsDrawTest : public GearsTest {
protected:
    void draw_into(Engine::MemoryImage& target)
    {
        target.Create(200, 150);
        target.FillRect(Engine::Rect(0, 0, 200, 150), Engine::Color(0x30, 0x40, 0x38), 0);
        Engine::Graphics graphics(&target);
        game.draw(graphics);
    }
};

TEST_F(GearsDrawTest, AxesGearsBorderAndOutlines)
{
    put("gears/ten", ten_tooth_picture());
    auto border = coretest::picture(200, 150, 0);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            if (x < 4 || y < 4 || x >= 196 || y >= 146)
                border->GetBits()[x + 200 * y] = 0xFF705030;
    border->OnBitsChanged();
    put("gears/border", border);

    GearsSettings s = settings({{50, 75}, {150, 75}, {100, 30}, {100, 120}}, kTen, kTen, 0.0f);
    s.m_game_field_border = "gears/border";
    s.m_gear_counts = {1, 0, 0, 1};
    game.create(s);
    gear(0).set_angle(0.3f);
    gear(1).set_angle(2.0f);
    // The ten-tooth loose gear held a little off axis 3, the five-tooth one (without a picture)
    // lying in a corner, reaching out over the border.
    gear(2).set_position({104, 117});
    gear(3).set_position({185, 135});
    mouse.move_to(104, 117);
    game.on_select_press();
    game.toggle_outlines();
    game.update(0.0f);
    ASSERT_TRUE(gear(2).is_held());
    EXPECT_GT(gear(2).alpha(), 100.0f);
    EXPECT_LT(gear(2).alpha(), 200.0f);
    EXPECT_EQ(game.find_attach_axis(gear(2)), 3);

    Engine::MemoryImage target;
    draw_into(target);
    EXPECT_TRUE(TestSupport::MatchesGolden("gears/board", {target.GetBits(), 200, 150, 200 * 4}));

    // Turned off, the outlines go; turned on again, the pictures made before serve.
    const Engine::MemoryImage* outline = gear(0).outline_image().get();
    game.toggle_outlines();
    EXPECT_FALSE(game.outlines_shown());
    game.toggle_outlines();
    Engine::MemoryImage again;
    draw_into(again);
    EXPECT_EQ(gear(0).outline_image().get(), outline);
}

// The colour alpha of a faded gear is its alpha truncated: 254.9 draws as 254.
TEST_F(GearsDrawTest, AnAlphaJustBelowOpaqueDrawsTruncated)
{
    put("gears/five", coretest::picture(4, 4, 0xFFFFFFFF));
    GearsSettings s = settings({{20, 20}, {180, 20}, {100, 100}}, kTen, kTen, 0.0f);
    s.m_gear_counts = {0, 0, 0, 1};
    s.m_shadow_shift_free = {40, 40};
    game.create(s);
    // Alpha 100 + e x 155 / 18 at distance e from the free axis: 254.9 at e = 17.98839.
    gear(2).set_position({100.0f + 17.98839f, 100.0f});
    game.update(0.0f);
    ASSERT_GT(gear(2).alpha(), 254.8f);
    ASSERT_LT(gear(2).alpha(), 255.0f);

    Engine::MemoryImage drawn;
    draw_into(drawn);
    auto pixel_of = [](int alpha) {
        Engine::MemoryImage target;
        target.Create(200, 150);
        target.FillRect(Engine::Rect(0, 0, 200, 150), Engine::Color(0x30, 0x40, 0x38), 0);
        Engine::MemoryImage white;
        white.Create(4, 4);
        white.FillRect(Engine::Rect(0, 0, 4, 4), Engine::Color(255, 255, 255), 0);
        target.BlitRotated(&white, 100.0f + 17.98839f - 2.0f, 98.0f, Engine::Rect(0, 0, 4, 4),
            Engine::Rect(0, 0, 200, 150), Engine::Color(255, 255, 255, alpha), Engine::DRAWMODE_NORMAL, -0.0, 2.0f,
            2.0f);
        return target.GetBits()[117 + 200 * 100];
    };
    EXPECT_EQ(drawn.GetBits()[117 + 200 * 100], pixel_of(254));
    EXPECT_NE(pixel_of(254), pixel_of(255));
}

} // namespace

namespace {

using namespace gearstest;

// A loose gear fades as it nears a free axis: alpha_min (100) right over it, rising with the
// distance to opaque at the outer radius (18 for the five-tooth type); busy axes do not count.
TEST_F(GearsTest, ALooseGearFadesOverTheNearestFreeAxisOnly)
{
    GearsSettings s = settings({{20, 20}, {180, 20}, {100, 100}}, kTen, kTen, 0.0f);
    s.m_gear_counts = {0, 0, 0, 1};
    game.create(s);
    struct Case {
        Point2f position;
        float alpha;
    } const cases[] = {
        {{100, 100}, 100.0f}, {{109, 100}, 177.5f}, {{100, 91}, 177.5f}, {{118, 100}, 255.0f}, {{130, 100}, 255.0f},
        {{20, 20}, 255.0f}, // over the start gear's busy axis
    };
    for (const Case& c : cases) {
        gear(2).set_position(c.position);
        game.update(0.0f);
        EXPECT_FLOAT_EQ(gear(2).alpha(), c.alpha) << c.position.x << ", " << c.position.y;
    }
}

} // namespace
