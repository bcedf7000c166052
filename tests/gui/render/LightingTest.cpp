// The darkness of a dark level: holes cut by bright light pixels on the software path, light added
// to a multiplying light map on the accelerated one; lights clipped to the field; lit sources,
// tutor points and the torch, whose frames draw as the whole torch map would.
#include "gui/render/Lighting.h"

#include "RenderFixture.h"
#include "engine/graphics/DrawMode.h"
#include "logic/GameSettings.h"
#include "tests/support/GoldenImage.h"

#include <cmath>
#include <vector>

namespace rendertest {
namespace {

using tovak::brakken::gui::Lighting;

uint32_t white(int, int) { return 0xFFFFFFFFu; }
uint32_t dark(int, int) { return 0xFF202020u; }

// Puts the three pictures the lighting reads into the fixture's store. The software darkness is
// black with alpha 0xF0, so a cut hole shows as alpha 0 in the top byte of a pixel. The
// accelerated map is an opaque grey, so there light shows in the colour channels instead. A test
// that needs another picture replaces the entry before it calls lighting().
class LightingTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        m_pictures.pictures["data//Gui//Images//darkening_software"]
            = painted(800, 600, [](int, int) { return 0xF0000000u; });
        m_pictures.pictures["data/gui/images/dark_level"] = painted(800, 600, dark);
        m_pictures.pictures["data/gui//images//LightSource"] = painted(20, 20, white);
    }
    // The test must have called field() before, since m_field is dereferenced here. The
    // acceleration flag is set before the lighting is made, so that its map already belongs to the
    // wanted path when the test first looks at it.
    std::unique_ptr<Lighting> lighting(bool accelerated)
    {
        m_field->m_acceleration_3d = accelerated;
        auto lighting = std::make_unique<Lighting>(m_field.get());
        lighting->set_darkness("data/gui/images/dark_level");
        lighting->on_init_game_objs();
        return lighting;
    }
    // A scene of many colours under the darkness.
    void paint_scene()
    {
        // Each pixel is a multiplicative hash of its place. The product is taken before the shift,
        // and the shift by 8 leaves 24 bits for the colour under a full alpha. Neighbours
        // therefore differ strongly, and an overlay drawn one pixel off or from a stale area
        // changes the result.
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                m_screen.GetBits()[y * 800 + x]
                    = 0xFF000000u | ((static_cast<uint32_t>(x * 7) ^ static_cast<uint32_t>(y * 13)) * 2654435761u >> 8);
        // The pixels were written straight through GetBits, past the image's drawing calls, so the
        // image has to be told.
        m_screen.OnBitsChanged();
    }
    // Rows are stepped by the map's own width and not by 800, because one test uses a map of 100 x
    // 100. The place is not checked, so callers must stay inside the map.
    static uint32_t at(const Lighting& lighting, int x, int y)
    {
        return lighting.light_map()->GetBits()[y * lighting.light_map()->GetWidth() + x];
    }
};

TEST_F(LightingTest, ALightPixelCutsTheDarknessFromTheThresholdOn)
{
    field();
    m_pictures.pictures["data/gui//images//LightSource"]
        = painted(2, 1, [](int x, int) { return x == 0 ? 0xFF1D1E1Fu : 0xFF1D1D1Fu; }); // means 30 and 29
    auto light = lighting(false);
    // The 2 x 1 picture is centred on the point, so its left pixel lies at 101 - 1 = 100 and its
    // right one at 101. The left mean is (29 + 30 + 31) / 3 = 30 and cuts. The right one is 89 /
    // 3, truncated to 29, and leaves the darkness whole.
    light->add_light_point({101, 100});
    EXPECT_EQ(at(*light, 100, 100) >> 24, 0u);
    EXPECT_EQ(at(*light, 101, 100) >> 24, 0xF0u);
    EXPECT_EQ(at(*light, 102, 100) >> 24, 0xF0u);
    // Removal takes the same point that was added and has to bring the darkness back where the
    // hole was.
    light->remove_light_point({101, 100});
    EXPECT_EQ(at(*light, 100, 100) >> 24, 0xF0u);
}

TEST_F(LightingTest, ALightHalfOffTheLeftEdgeLightsItsVisibleHalfOnBothPaths)
{
    field();
    for (const bool accelerated : {false, true}) {
        auto light = lighting(accelerated);
        // A 20 pixel wide light centred on column 0 covers -10 to 9, so columns 0 to 9 are lit and
        // column 10 is the first dark one.
        light->add_light_point({0, 100});
        for (int x = 0; x < 10; ++x) {
            // White added to 0x20 in each channel stops at 0xFF on the accelerated path; the
            // software path lowers the alpha to 0 instead.
            if (accelerated)
                EXPECT_EQ(at(*light, x, 100), 0xFFFFFFFFu) << x;
            else
                EXPECT_EQ(at(*light, x, 100) >> 24, 0u) << x;
        }
        EXPECT_EQ(at(*light, 10, 100), accelerated ? 0xFF202020u : 0xF0000000u);
        // Off the bottom right corner of the field: only the field's part, nothing past it.
        light->add_light_point({799, 599});
        EXPECT_EQ(at(*light, 799, 599) >> 24, accelerated ? 0xFFu : 0u);
    }
}

TEST_F(LightingTest, ADarknessSmallerThanTheFieldIsNotWrittenPastItsEnd)
{
    field();
    m_pictures.pictures["data//Gui//Images//darkening_software"]
        = painted(100, 100, [](int, int) { return 0xF0000000u; });
    m_pictures.pictures["data/gui/images/dark_level"] = painted(100, 100, dark);
    auto light = lighting(false);
    // The light covers 85 to 104 in both directions while the map ends at 99. Its last pixel must
    // be cut and the rest dropped, or the writing would run into the next row and past the buffer.
    light->add_light_point({95, 95}); // reaches to 105 x 105
    EXPECT_EQ(at(*light, 99, 99) >> 24, 0u);
    EXPECT_EQ(light->light_map()->GetWidth(), 100);
}

TEST_F(LightingTest, ALightStopsAtTheScreenSizeWhenTheOverlayIsLarger)
{
    field();
    // The screen size is global state shared with the other tests. The destructor puts 800 x 600
    // back when the test ends, however it ends.
    struct ScreenSize {
        ScreenSize() { set(400, 300); }
        ~ScreenSize() { set(800, 600); }
        static void set(int w, int h)
        {
            logic::game_settings().screen_width = w;
            logic::game_settings().screen_height = h;
        }
    } screen_size;
    for (const bool accelerated : {false, true}) {
        auto light = lighting(accelerated);
        // The light covers columns 385 to 404 and rows 285 to 304, while the overlay is 800 x 600.
        // The limit is therefore the screen size: 399 and 299 are the last lit places, and one
        // step further in either direction stays dark.
        light->add_light_point({395, 295}); // reaches to 405 x 305
        const uint32_t lit = accelerated ? 0xFFFFFFFFu : 0x00000000u;
        const uint32_t dark = accelerated ? 0xFF202020u : 0xF0000000u;
        EXPECT_EQ(at(*light, 399, 299), lit) << accelerated;
        EXPECT_EQ(at(*light, 400, 299), dark) << accelerated;
        EXPECT_EQ(at(*light, 399, 300), dark) << accelerated;
    }
}

TEST_F(LightingTest, WithoutItsPicturesTheLightingStaysInactive)
{
    field();
    // The dark level's own picture is still there, so this shows that the software path needs
    // both. The failed load is logged by name, and the later calls must be harmless on an inactive
    // lighting.
    m_pictures.pictures.erase("data//Gui//Images//darkening_software");
    auto light = lighting(false);
    EXPECT_FALSE(light->is_active());
    EXPECT_TRUE(m_log.contains("darkening_software")) << m_log.text();
    light->add_light_point({10, 10});
    light->draw(m_g);
    EXPECT_EQ(screen(10, 10), 0u);

    // The other picture is missing this time: without the level's own darkness the lighting is
    // inactive as well.
    Lighting none(m_field.get());
    none.set_darkness("data/gui/images/missing");
    EXPECT_FALSE(none.is_active());
}

TEST_F(LightingTest, OnlyADarkLevelReadsTheSoftwareDarkness)
{
    field();
    Lighting light(m_field.get());
    light.set_darkness("");
    light.set_darkness("data/gui/images/missing");
    // Neither call above gave a dark level, so the large software overlay was not read for
    // nothing.
    EXPECT_EQ(m_pictures.loads["data//Gui//Images//darkening_software"], 0);
    light.set_darkness("data/gui/images/dark_level");
    // Setting the same darkness again must not load the overlay a second time, which the count of
    // 1 below checks.
    light.set_darkness("data/gui/images/dark_level");
    EXPECT_TRUE(light.is_active());
    EXPECT_EQ(m_pictures.loads["data//Gui//Images//darkening_software"], 1);
}

class LitLampTest : public LightingTest {
protected:
    // Catalogues a 10 x 20 lamp whose presentation carries a light source, then makes the field
    // and places the lamp at (100, 100), still unlit. The fire is a presentation of its own with
    // its own lighting centre, so the light's place depends on both pictures. The image name is
    // completed with "data/gui//" when it is read, so tests register their pictures under that
    // longer name.
    boost::shared_ptr<logic::MaterialObj> lamp(const std::string& lighting_image)
    {
        object("lamp", painted(10, 20, white), {5.0f, 20.0f});
        presentation("flame.png", painted(4, 12, white), {2.0f, 6.0f})->m_lighting_center = {2.0f, 2.0f};
        auto source = boost::make_shared<logic::PresentationData::LightSource>();
        source->m_fire_presentation = "flame.png";
        // The game's test shape maps image points as fractions of the drawn box: (105, 101).
        source->m_fire_point = {0.5f, 0.05f};
        source->m_lighting_image = lighting_image;
        m_creator->catalogue().presentation("lamp.png")->m_light_source = source;
        field();
        return put("lamp", placed(100, 100, fitted(10, 20)));
    }
};

TEST_F(LitLampTest, LightingASourceRebuildsAtOnceAroundItsFire)
{
    m_pictures.pictures["data/gui//lights/candle"] = painted(20, 20, white);
    const auto candle = lamp("lights/candle");
    auto light = lighting(false);
    // The source is counted even while it is unlit; only its light is missing from the map.
    ASSERT_EQ(light->lights_count(), 1u);
    // The fire point lies at (105, 101); the flame's lighting centre is 4 px above its junction
    // point: the light's centre is (105, 97).
    EXPECT_EQ(at(*light, 105, 97) >> 24, 0xF0u) << "unlit";
    const int before = light->rebuilds();
    candle->m_lit = true;
    // Setting m_lit is only data. This call tells the lighting, which rebuilds the map straight
    // away, without waiting for a draw.
    light->on_light_source_changed(candle);
    EXPECT_EQ(light->rebuilds(), before + 1);
    EXPECT_EQ(light->lights_count(), 1u);
    // The 20 x 20 picture around (105, 97) covers columns 95 to 114 and rows 87 to 106. These are
    // its first and last corners, and column 115 is the first one outside.
    EXPECT_EQ(at(*light, 95, 87) >> 24, 0u);
    EXPECT_EQ(at(*light, 114, 106) >> 24, 0u);
    EXPECT_EQ(at(*light, 115, 97) >> 24, 0xF0u);
    light->draw(m_g);
    EXPECT_EQ(light->rebuilds(), before + 1) << "nothing moved";
}

TEST_F(LitLampTest, AMissingLightPictureIsNamed)
{
    const auto candle = lamp("lights/none");
    auto light = lighting(false);
    candle->m_lit = true;
    // The message has to name both the presentation and the full path, so that a wrong name in the
    // game's data can be found from the log.
    light->on_light_source_changed(candle);
    EXPECT_TRUE(m_log.contains(
        "Could not load light_source for presentation name: lamp.png image_fname = data/gui//lights/none"))
        << m_log.text();
}

TEST_F(LitLampTest, ADarkRoomWithALitCandleAndTheTorch)
{
    // A soft light of 120 x 120 for the candle and the torch.
    const auto soft = painted(120, 120, [](int x, int y) {
        // The light falls off linearly from 255 in the middle to 0 at 60 pixels; 30 pixels out r
        // is 0.5 and the value 127. In the corners r exceeds 1, and the clamp to 0 keeps a
        // negative number from being cast to an unsigned one. Since means from 30 on cut the
        // darkness, the software path makes a hole of roughly 52 pixels in radius from it.
        const float r = std::hypot(static_cast<float>(x) - 60.0f, static_cast<float>(y) - 60.0f) / 60.0f;
        const auto v = static_cast<uint32_t>(std::max(0.0f, 1.0f - r) * 255.0f);
        return 0xFF000000u | (v << 16) | (v << 8) | v;
    });
    m_pictures.pictures["data/gui//lights/candle"] = soft;
    m_pictures.pictures["data/gui//images//LightSource"] = soft;
    m_pictures.pictures["data//Gui//Images//darkening_software"]
        = painted(800, 600, [](int, int) { return 0xF0000008u; });
    const auto candle = lamp("lights/candle");
    auto light = lighting(false);
    candle->m_lit = true;
    light->on_light_source_changed(candle);
    m_game->held_items().add_item("torch");
    m_field->m_mouse = {400, 300};
    // A room: a warm wall above a wooden floor, a window's frame at the back.
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            // Inside the window's area this gives upright bars at columns 361 to 363 and 400 to
            // 403, and cross bars at rows 150 to 153 and 200 to 203.
            const bool frame = (x > 360 && x < 440 && y > 120 && y < 220) && (x % 40 < 4 || y % 50 < 4);
            m_screen.GetBits()[y * 800 + x] = frame ? 0xFF302010u : (y < 400 ? 0xFFB09070u : 0xFF6B4A2Au);
        }
    }
    light->draw(m_g);
    EXPECT_TRUE(TestSupport::MatchesGolden(
        "gui/render/dark-room-candle-torch", TestSupport::Picture{m_screen.GetBits(), 800, 600, 800 * 4}));
}

TEST_F(LightingTest, TheTorchFollowsTheMouseWhileHeldAndNotWhilePaused)
{
    field();
    auto light = lighting(false);
    m_field->m_mouse = {400, 300};
    light->draw(m_g);
    EXPECT_EQ(screen(400, 300) >> 24, 0xF0u) << "no torch held";
    m_game->held_items().add_item("torch");
    // The darkness of the last draw is still on the screen and would show through the new hole, so
    // the screen is emptied before each further draw.
    m_screen.ClearBits();
    light->draw(m_g);
    // The torch covers 390 to 409 around the mouse, so its middle leaves the empty screen
    // untouched while column 420 is still darkened.
    EXPECT_EQ(screen(400, 300), 0u);
    EXPECT_EQ(screen(420, 300) >> 24, 0xF0u);
    EXPECT_EQ(at(*light, 400, 300) >> 24, 0xF0u) << "the light map itself keeps its darkness";
    // The torch is still held and the mouse has not moved, so only the pause can close the hole.
    m_game->pause();
    m_screen.ClearBits();
    light->draw(m_g);
    EXPECT_EQ(screen(400, 300) >> 24, 0xF0u);
}

TEST_F(LightingTest, TheMovingTorchLeavesTheSamePixelsAsAFreshOverlay)
{
    field();
    // Moves near and off the edges, a light point added between two frames and a frame without the
    // torch: each frame's overlay is the one a new lighting draws at once.
    struct Frame {
        int x, y;
        bool held;
        bool add_point;
    };
    // The first two torches overlap, so the old place must be restored without harming the new
    // one. The frame at (310, 300) has no torch, so the next one follows a frame that drew none.
    // At (-50, -50) the torch covers -60 to -41 and lies wholly off the field.
    const Frame frames[] = {{400, 300, true, false}, {410, 290, true, false}, {5, 595, true, false},
        {300, 300, true, true}, {310, 300, false, false}, {790, 10, true, false}, {-50, -50, true, false}};
    // A torch with dim pixels among the bright ones, so that its part of the overlay is not one hole.
    m_pictures.pictures["data/gui//images//LightSource"]
        = painted(20, 20, [](int x, int y) { return (x + y) % 3 ? 0xFFFFFFFFu : 0xFF101010u; });
    for (const bool accelerated : {false, true}) {
        // One lighting lives through the whole run of frames and carries its state from each to
        // the next. The fresh one below has no past, so a pixel left over from an earlier torch
        // shows as a difference.
        auto light = lighting(accelerated);
        std::vector<tovak::math::Point2<int>> points;
        for (const Frame& frame : frames) {
            if (frame.add_point) {
                points.push_back({frame.x + 5, frame.y});
                light->add_light_point(points.back());
            }
            m_game->held_items().set_items(
                frame.held ? std::vector<logic::HeldItem>{{"torch", 1}} : std::vector<logic::HeldItem>{});
            m_field->m_mouse = {frame.x, frame.y};
            paint_scene();
            light->draw(m_g);
            // Without the torch the torch map is not compared. The frame is drawn for its effect
            // on the one after it.
            if (!frame.held)
                continue;
            // The fresh lighting draws to the same screen, so the result has to be copied out
            // first.
            const std::vector<uint32_t> drawn(m_screen.GetBits(), m_screen.GetBits() + 800 * 600);
            auto fresh = lighting(accelerated);
            for (const auto& point : points)
                fresh->add_light_point(point);
            fresh->draw(m_g);
            const auto* got = light->torch_map()->GetBits();
            const auto* want = fresh->torch_map()->GetBits();
            int differing = 0;
            // Differences are counted and checked once; a check for each of the 480000 pixels
            // would flood the output when one frame is wrong.
            for (int i = 0; i < 800 * 600; ++i)
                differing += got[i] != want[i] ? 1 : 0;
            EXPECT_EQ(differing, 0) << "accelerated " << accelerated << " at " << frame.x << ", " << frame.y;
            // On the screen: the whole torch map laid over the same scene.
            paint_scene();
            // The graphics object serves the later frames too, so its draw mode is put back after
            // the comparison picture is laid down.
            const int mode = m_g.GetDrawMode();
            m_g.SetDrawMode(accelerated ? Engine::DRAWMODE_MULTIPLY : Engine::DRAWMODE_NORMAL);
            m_g.DrawImage(light->torch_map().get(), 0, 0);
            m_g.SetDrawMode(mode);
            differing = 0;
            for (int i = 0; i < 800 * 600; ++i)
                differing += drawn[static_cast<size_t>(i)] != m_screen.GetBits()[i] ? 1 : 0;
            EXPECT_EQ(differing, 0) << "drawn, accelerated " << accelerated << " at " << frame.x << ", " << frame.y;
        }
    }
}

TEST_F(LightingTest, SwitchingAccelerationSwapsBaseAndBlendingAtTheNextDraw)
{
    field();
    auto light = lighting(false);
    EXPECT_EQ(at(*light, 5, 5), 0xF0000000u);
    m_field->m_acceleration_3d = true;
    // A flat grey scene tells the two blendings apart: laid on normally, the opaque map would give
    // 0x20 in each channel and not 0x10.
    for (int i = 0; i < 800 * 600; ++i)
        m_screen.GetBits()[i] = 0xFF808080u;
    // Changing the flag alone does not swap the map; this draw notices it and takes the other base
    // before it blends.
    light->draw(m_g);
    EXPECT_EQ(at(*light, 5, 5), 0xFF202020u);
    // The scene multiplied by the map: 0x80 x 0x20 / 255.
    EXPECT_EQ(screen(5, 5), 0xFF101010u);
}

} // namespace
} // namespace rendertest
