// The main menu's scene: lamps, owl, spider, corners, the draw order, missing pictures, and
// frames of the whole scene against golden pictures.
#include "gui/screens/MainMenuEffects.h"

#include "engine/graphics/Graphics.h"
#include "gui/screens/Fair.h"
#include "gui/screens/MainMenuLamps.h"
#include "gui/screens/MainMenuOwl.h"
#include "gui/screens/MainMenuSpider.h"
#include "library/ui/gui/AnimationSpot.h"
#include "tests/gui/screens/SceneFixture.h"
#include "tests/support/OwnLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>

namespace {

namespace gui = tovak::brakken::gui;
using Effects = gui::MainMenuEffects;
using scenetest::Paint;
using scenetest::SceneRecorder;
using scenetest::Solid;
using tovak::math::Point2;

// The texts go into the skin's XML as they stand. The position is the centre of the glow, not its
// corner, and the scale sets both its size and its strength.
struct Lamp {
    const char* position;
    const char* scale;
};

class MainMenuEffectsTest : public scenetest::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        SetScreen(200, 150);
        MakeCommonSkin("<menu><main><effects><title><wind speed_x=\"0.5; 1.5\" time=\"0.5; 1\" dtime=\"0.2; 0.5\" "
                       "impulse_abs=\"30; 60\" width=\"0.3; 0.8\"/><fair stars_per_sec_per_pixel=\"0.4\"/>"
                       "<star animation_rows=\"4\" animation_time=\"1.5\"/></title></effects></main></menu>");
        // Water and fog of two cells each, a radial glow, owl eyes, a spider of 40 rows on 200 of web.
        auto water
            = Paint(80, 40, [](int x, int y) { return 0x800060C0u + static_cast<uint32_t>((x * 3 + y * 5) % 64); });
        water->mNumRows = 1;
        Scene("water", water);
        Scene("fog", Paint(100, 40, [](int x, int y) { return ((x + 2 * y) % 7 == 0) ? 0x80404040u : 0x00000000u; }));
        // Coordinates are taken modulo 64, so both 64 x 64 cells hold the same disc of radius 24
        // round (31.5, 31.5). The clear pixels keep their colour bits and lose only their alpha,
        // which the lamp test relies on.
        Scene("lamp_lighting", Paint(64, 128, [](int x, int y) { // an opaque disc, clear corners
            const float d = std::hypot(static_cast<float>(x % 64) - 31.5f, static_cast<float>(y % 64) - 31.5f);
            return d < 24.0f ? 0xFFFFC060u : 0x00FFC060u;
        }));
        Scene("owl_eyes", Paint(12, 8, [](int x, int) { return (x % 6 == 1 || x % 6 == 4) ? 0xFFFFE040u : 0u; }));
        // All three spiders are 40 rows high, so the bottom edge is y + 40 and the centre y + 20;
        // the mouse positions in the spider tests are worked out from that.
        Scene("spider_normal", Solid(10, 40, 0xFF302020));
        Scene("spider_up", Solid(10, 40, 0xFF303080));
        Scene("spider_down", Solid(10, 40, 0xFF803030));
        Scene("spider_web", Solid(2, 200, 0xC0C0C0C0));
        Scene("bridge_car", Solid(30, 20, 0xFF604020));
        Scene("tree", Solid(20, 50, 0xFF206020));
        UseSkin({{"30; 40", "0.5"}, {"90; 50", "0.25"}});
    }
    void TearDown() override
    {
        // The configuration outlives the test, so the size is put back before the base class tears
        // down.
        SetScreen(800, 600);
        SceneTest::TearDown();
    }
    // A list, because the address of its last element is handed out in UseSkin: adding another
    // manager must not move the earlier ones, as a growing vector would. They all live until the
    // fixture ends.
    std::list<tovak::ui::UiPropertyManager> languages;
    static void SetScreen(int w, int h)
    {
        tovak::ui::app_config().set_value<int>("screen/@lx", w);
        tovak::ui::app_config().set_value<int>("screen/@ly", h);
        tovak::ui::app_config().refresh_values();
    }
    // Each character of `lamp_numbers` becomes the number in one lamp's element name, so "02"
    // writes lamp0 and lamp2 and leaves a gap at 1. It needs at least as many characters as there
    // are lamps; the default is enough for four.
    void UseSkin(const std::vector<Lamp>& lamps, const char* lamp_numbers = "0123")
    {
        // Values read from an earlier skin live on as properties: each skin starts with none.
        languages.emplace_back();
        tovak::ui::set_language_property_manager(&languages.back());
        std::string lamp_elements;
        for (size_t i = 0; i < lamps.size(); ++i)
            lamp_elements += std::string("<lamp") + lamp_numbers[i] + " position=\"" + lamps[i].position + "\" scale=\""
                + lamps[i].scale + "\"/>";
        // These numbers fit the pictures from SetUp: the web hangs from y = -100 and is 200 long,
        // so it ends at 100, where the spider starts. At speed 100 an update of 0.5 seconds moves
        // the spider 50 pixels.
        MakeSkin("<menu><main><effects>"
                 "<water animation_rows=\"2\" animation_time=\"1\" position=\"20; 100\"/>"
                 "<fog animation_rows=\"2\" animation_time=\"2\" position=\"0; 90\" additive_draw_mode=\"true\"/>"
                 "<lamps><animation rows=\"2\" time=\"1\"/>"
            + lamp_elements
            + "</lamps>"
              "<owl animation_rows=\"2\" animation_time=\"0.5\" position=\"160; 110\" animation_interval=\"1; 3\"/>"
              "<spider><spider position=\"120; 100\" speed=\"100\" animation_interval=\"2; 4\" animation_dt=\"0.1\"/>"
              "<spider_web position=\"124; -100\"/></spider>"
              "</effects></main></menu>");
    }
};

TEST_F(MainMenuEffectsTest, LampsRunFromLampZeroToTheFirstGapAndAreScaledDimmedAndCentred)
{
    {
        // The inner blocks end each scene before UseSkin puts another skin and property manager in
        // place.
        Effects effects;
        ASSERT_EQ(effects.lamps().entries().size(), 2u);
        const auto& half = effects.lamps().entries()[0];
        EXPECT_EQ(half.spot->dimensions(), (tovak::math::Dimensions2<int>{32, 32}));
        // Half of the 32-pixel glow is taken off the position in the skin: 30 - 16 = 14 and 40 -
        // 16 = 24.
        EXPECT_EQ(half.spot->position(), (Point2<int>{14, 24}));
        EXPECT_TRUE(half.spot->is_playing());
        // The glow's opaque centre at alpha 127 (trunc(0.5 * 255)); its transparent corner stays clear.
        EXPECT_EQ(half.picture->PixelAt(16, 16) >> 24, 127u);
        // The source corner is 0x00FFC060, so a zero here means that the colour has gone as well
        // as the alpha.
        EXPECT_EQ(half.picture->PixelAt(0, 0), 0u);
        EXPECT_EQ(effects.lamps().entries()[1].spot->dimensions(), (tovak::math::Dimensions2<int>{16, 16}));
    }
    UseSkin({{"30; 40", "1.5"}, {"90; 50", "1"}}, "02");
    {
        Effects effects;
        ASSERT_EQ(effects.lamps().entries().size(), 1u); // lamp 1 is missing: lamp 2 is not made
        const auto& bright = effects.lamps().entries()[0];
        EXPECT_EQ(bright.spot->dimensions(), (tovak::math::Dimensions2<int>{96, 96}));
        // 1.5 * 255 truncates to 382, whose low byte would be 126, a glow dimmer than the unscaled
        // one. The strength has to stop at 255 while the size still grows to 96.
        EXPECT_EQ(bright.picture->PixelAt(48, 48) >> 24, 255u); // not 382 wrapped into the colour
    }
    // With no lamp 0 the search ends at once, although lamp 1 is there.
    UseSkin({{"30; 40", "1"}}, "1");
    Effects none;
    EXPECT_TRUE(none.lamps().entries().empty());
}

// next_blink() is a moment on the scene's own clock, not a time left to wait, so it can be
// compared with the sum of the updates. Several seeds are tried because the pause is random.
TEST_F(MainMenuEffectsTest, TheOwlIsUnseenUntilABlinkBetweenTheTwoPauses)
{
    for (uint32_t seed : {1u, 2u, 3u}) {
        Engine::SeedRuntimeRand(seed);
        Effects effects;
        const float first = effects.owl().next_blink();
        EXPECT_GE(first, 1.0f);
        EXPECT_LE(first, 3.0f);
        float time = 0;
        // The loop stops before the update that could reach the blink. With a blink at 1.02 it
        // ends at 1.00, and the next update passes the moment.
        while (time + 0.05f < first) {
            effects.update(0.05f, {0, 0}, false);
            time += 0.05f;
            ASSERT_FALSE(effects.owl().blinking()) << time;
        }
        // Up to three updates are allowed, since the sum kept here and the scene's clock may round
        // differently.
        for (int i = 0; i < 3 && !effects.owl().blinking(); ++i)
            effects.update(0.05f, {0, 0}, false);
        EXPECT_TRUE(effects.owl().blinking());
        // The next blink is already chosen when this one starts, at least the shortest pause of 1
        // second later.
        EXPECT_GE(effects.owl().next_blink(), first + 1.0f);
        // Twelve updates make 0.6 seconds: longer than the run of 0.5, yet too short for the next
        // blink to have begun.
        for (int i = 0; i < 12; ++i)
            effects.update(0.05f, {0, 0}, false);
        EXPECT_FALSE(effects.owl().blinking()); // one run of half a second, then hidden again
    }
}

TEST_F(MainMenuEffectsTest, TheSpiderClimbsOrDropsAwayFromTheMouseWithinItsThread)
{
    Effects effects;
    const Effects::Spider& spider = effects.spider();
    auto update = [&](float dt, Point2<int> mouse) { effects.update(dt, mouse, false); };
    ASSERT_EQ(spider.position(), (Point2<float>{120, 100}));
    // An update of 0 seconds chooses the move without changing the position, so the choice can be
    // checked apart from the distance travelled.
    update(0.0f, {125, 130}); // 10 above its bottom: more room above than it needs
    EXPECT_EQ(spider.move(), Effects::Spider::climbing);
    EXPECT_EQ(spider.picture_index(), 1);
    update(0.5f, {125, 130}); // 50 pixels up
    ASSERT_EQ(spider.position().y, 50.0f);
    update(0.0f, {125, 55}); // 5 below its top: less than it has climbed
    EXPECT_EQ(spider.move(), Effects::Spider::descending);
    EXPECT_EQ(spider.picture_index(), 2);
    update(0.0f, {125, 110}); // off it, 40 below its centre at 70: it keeps going
    EXPECT_EQ(spider.move(), Effects::Spider::descending);
    update(0.0f, {125, 111}); // 41 below: it rests
    EXPECT_EQ(spider.move(), Effects::Spider::resting);
    EXPECT_EQ(spider.picture_index(), 0);

    update(0.0f, {125, 60}); // climbing from 50...
    EXPECT_EQ(spider.move(), Effects::Spider::climbing);
    // x = 119 is one pixel left of the spider, so the mouse is never on it, while y follows its
    // centre to keep it going. Twenty updates could cover 200 pixels; the 100 from 50 to -50 take
    // ten, and the rest show that it stays at the limit.
    for (int i = 0; i < 20; ++i) // ...with the mouse beside it, until it stops at 100 - 0.75 * 200
        update(0.1f, {119, static_cast<int>(spider.position().y) + 20});
    EXPECT_EQ(spider.position().y, -50.0f);
    // Reaching the limit stops the movement but not the state: it counts as climbing until the
    // mouse goes away.
    EXPECT_EQ(spider.move(), Effects::Spider::climbing);
    // It has climbed 150 in all, from 100 to -50, which leaves 50 of the web's 200.
    EXPECT_EQ(spider.web_dimensions().height, 50);
    update(0.1f, {300, 300});
    EXPECT_EQ(spider.move(), Effects::Spider::resting);
}

TEST_F(MainMenuEffectsTest, TheWebIsShortenedByTheWholePixelsClimbed)
{
    Effects effects;
    effects.update(0.0f, {125, 130}, false);
    effects.update(0.505f, {125, 130}, false); // 50.5 pixels up
    EXPECT_FLOAT_EQ(effects.spider().position().y, 49.5f);
    // Only the whole 50 of the 50.5 pixels are taken off, so the web is 200 - 50 = 150 long while
    // the spider keeps its fraction.
    EXPECT_EQ(effects.spider().web_dimensions(), (tovak::math::Dimensions2<int>{2, 150}));
}

TEST_F(MainMenuEffectsTest, TheSceneIsDrawnInItsOrderWithTheCornersOfTheLogicalScreen)
{
    Scene("title_letters_shape", Paint(200, 30, [](int x, int y) { return (x > 40 && x < 60 && y > 10) ? ~0u : 0u; }));
    Scene("title_fair_top_shape", Solid(4, 10, 0xFFFFFFFF));
    Scene("title_star", Solid(4, 16, 0xFFFFFFFF));
    gui::build_top_shape();
    // A size other than the 200 x 150 of SetUp shows that the corners follow the configured
    // screen. It is set before the effects are made.
    SetScreen(300, 250);
    Engine::SeedRuntimeRand(4);
    Effects effects;
    // The eyes are drawn only during a blink, so the scene runs until one starts. The first comes
    // within 3 seconds, about 60 updates; 200 is just a bound. The last argument is true to bring
    // in the stars.
    for (int i = 0; i < 200 && !effects.owl().blinking(); ++i)
        effects.update(0.05f, {0, 0}, true);
    ASSERT_TRUE(effects.owl().blinking());
    SceneRecorder screen(300, 250);
    Engine::Graphics g(&screen);
    effects.draw(g);
    auto picture = [this](const std::string& name) { return pictures["data\\Gui\\Effects\\MainMenu\\" + name].get(); };
    const auto& lamps = effects.lamps().entries();
    const char* const spiders[] = {"spider_normal", "spider_up", "spider_down"};
    // Lamps are compared by their own scaled pictures, not by the skin's. The spider's picture is
    // looked up by its index, because the seeded run decides how it is moving by now.
    const std::vector<Engine::Image*> order = {picture("water"), lamps[0].picture.get(), lamps[1].picture.get(),
        picture("bridge_car"), picture("fog"), picture("tree"), picture("owl_eyes"), picture("spider_web"),
        picture(spiders[effects.spider().picture_index()]), picture("title_star")};
    EXPECT_EQ(screen.pictures, order);
    const auto bridge = screen.mCalls[3];
    EXPECT_EQ(bridge.mRect, Engine::Rect(0, 230, 30, 20)); // bottom-left of 300 x 250
    const auto tree = screen.mCalls[5];
    EXPECT_EQ(tree.mRect, Engine::Rect(280, 200, 20, 50)); // bottom-right
}

TEST_F(MainMenuEffectsTest, AMissingRequiredPictureLeavesItsEffectOutWithOneErrorLine)
{
    struct Case {
        const char* picture;
        // Null where the scene offers nothing to ask; for water and fog the recorded drawing alone
        // decides.
        std::function<bool(const Effects&)> left_out;
    };
    const Case cases[] = {
        {"water", nullptr},
        {"fog", nullptr},
        {"lamp_lighting", [](const Effects& e) { return e.lamps().entries().empty(); }},
        {"owl_eyes", [](const Effects& e) { return !e.owl().blinking(); }},
        {"spider_up", [](const Effects& e) { return !e.spider().present(); }},
        {"spider_web", [](const Effects& e) { return !e.spider().present(); }},
    };
    for (const Case& c : cases) {
        // The copy shares the picture objects, so their addresses can still be compared after the
        // erase, and it restores the full set for the next case.
        const auto kept = pictures;
        pictures.erase(std::string("data\\Gui\\Effects\\MainMenu\\") + c.picture);
        coretest::LogCapture log;
        Effects effects;
        // Five seconds go past the longest first pause of 3, and the many updates would show an
        // error line that is repeated on each of them.
        for (int i = 0; i < 100; ++i)
            effects.update(0.05f, {125, 130}, false);
        SceneRecorder screen(200, 150);
        Engine::Graphics g(&screen);
        effects.draw(g);
        const std::string line
            = TestSupport::AsLogged(std::string("no picture data\\Gui\\Effects\\MainMenu\\") + c.picture);
        EXPECT_TRUE(log.contains(line)) << c.picture << ": " << log.text();
        // First and last match at the same place means a single line. Both searches would also
        // agree if the line were absent, so the check before this one is needed.
        EXPECT_EQ(log.text().find(line), log.text().rfind(line)) << c.picture;
        if (c.left_out) {
            EXPECT_TRUE(c.left_out(effects)) << c.picture;
        }
        // The rest of the scene is drawn.
        const auto drawn = [&](const char* name) {
            Engine::Image* p = kept.at(std::string("data\\Gui\\Effects\\MainMenu\\") + name).get();
            return std::find(screen.pictures.begin(), screen.pictures.end(), p) != screen.pictures.end();
        };
        EXPECT_TRUE(drawn("bridge_car") && drawn("tree")) << c.picture;
        // One side is a std::string so that the text is compared and not the pointers.
        EXPECT_EQ(drawn("water"), c.picture != std::string("water"));
        EXPECT_EQ(drawn("fog"), c.picture != std::string("fog"));
        pictures = kept;
    }
}

class MainMenuGoldenTest : public MainMenuEffectsTest {
protected:
    // 40 updates of a seeded scene, the mouse on the spider, drawn over a dark sky.
    void DrawFrame(const std::string& golden, bool accelerated)
    {
        Scene("title_letters_shape", Paint(200, 40, [](int x, int y) {
            const bool letter = (x >= 30 && x < 70 && y >= 20 - (x - 30) / 4) || (x >= 110 && x < 170 && y >= 12);
            return letter ? 0xFFFFFFFFu : 0u;
        }));
        Scene("title_fair_top_shape", Paint(8, 16, [](int x, int y) { return y >= 16 - (4 + x) ? ~0u : 0u; }));
        // Four cells of 8 rows, matching the star's animation_rows. The squared radius grows from
        // 4 to 7, so each cell differs from the one before.
        Scene("title_star", Paint(8, 32, [](int x, int y) {
            const int cell = y / 8, cx = x - 4, cy = y % 8 - 4;
            return (cx * cx + cy * cy <= 4 + cell) ? 0xFFFFE0A0u : 0u;
        }));
        gui::build_top_shape();
        // Seeded before the effects are made, because making them already draws random numbers,
        // such as the owl's first blink. Together with the fixed time step this gives the same
        // frame on every run.
        Engine::SeedRuntimeRand(11);
        Effects effects;
        for (int i = 0; i < 40; ++i)
            effects.update(0.033f, {124, 135 - i}, accelerated);
        Engine::MemoryImage screen;
        screen.Create(200, 150);
        uint32_t* bits = screen.GetBits();
        for (int i = 0; i < 200 * 150; ++i)
            bits[i] = 0xFF101830;
        // The pixels were written straight into the buffer, so the image is told before anything
        // is drawn on it.
        screen.OnBitsChanged();
        Engine::Graphics g(&screen);
        effects.draw(g);
        EXPECT_TRUE(TestSupport::MatchesGolden(golden, PictureOf(screen)));
    }
};

TEST_F(MainMenuGoldenTest, AFrameOfTheScene) { DrawFrame("gui/main_menu_scene", false); }

// Seed, steps and mouse are the same as in the test above, so the two golden pictures differ only
// by what the flag brings in.
TEST_F(MainMenuGoldenTest, AFrameOfTheSceneWithStars) { DrawFrame("gui/main_menu_scene_stars", true); }

} // namespace
