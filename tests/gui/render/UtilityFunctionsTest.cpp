// The small shared helpers: colours of packed pixels, a box from a picture's corners, random
// numbers and off-screen places, and sounds with numbered variants.
#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/sound/DSoundManager.h"
#include "engine/toolbox/DataFolders.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "gui/render/ImageCorners.h"
#include "gui/render/PixelColors.h"
#include "gui/render/RandomPlaces.h"
#include "gui/render/SoundVariant.h"
#include "library/ui/SoundHelper.h"
#include "platform/Clock.h"
#include "tests/engine/graphics/RecordingImage.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace gui = tovak::brakken::gui;
using tovak::math::Point2;

// A seed whose first draw is the value.
uint32_t SeedGiving(int value)
{
    for (uint32_t seed = 0;; ++seed) {
        Engine::SeedRuntimeRand(seed);
        if (Engine::RuntimeRand() == value) {
            Engine::SeedRuntimeRand(seed);
            return seed;
        }
    }
}

TEST(PixelColors, AlphaZeroStaysZero)
{
    EXPECT_EQ(gui::color_from_pixel(0x00FF4020), Engine::Color(255, 64, 32, 0));
    EXPECT_EQ(gui::color_from_pixel(0x80FF4020), Engine::Color(255, 64, 32, 128));
    EXPECT_EQ(Engine::Color(0x00FF4020).mAlpha, 255); // unlike the engine's packed colour

    const gui::ColorF c(0x80FF4020u);
    EXPECT_EQ(c.a, 128.0f);
    EXPECT_EQ(c.r, 255.0f);
    EXPECT_EQ(c.g, 64.0f);
    EXPECT_EQ(c.b, 32.0f);
    EXPECT_EQ(gui::ColorF(0xFF000000u).a, 255.0f); // the top byte is unsigned
    gui::ColorF d = c;
    d.set_rgb(1, 2, 3);
    EXPECT_EQ(d.a, 128.0f);
    EXPECT_EQ(d.b, 3.0f);
    d.clear();
    EXPECT_EQ(d, gui::ColorF());
}

TEST(ImageCorners, EachQuarterOfTheBoxShowsItsCorner)
{
    Engine::MemoryImage picture;
    picture.Create(20, 20);
    RecordingImage screen(100, 100);
    Engine::Graphics g(&screen);
    gui::draw_image_corners(g, &picture, {10, 10, 15, 17}); // 5 x 7: odd both ways
    const auto blits = screen.Only("Blit");
    ASSERT_EQ(blits.size(), 4u);
    const Engine::Rect sources[] = {{0, 0, 2, 3}, {0, 16, 2, 4}, {17, 0, 3, 3}, {17, 16, 3, 4}};
    const Point2<int> places[] = {{10, 10}, {10, 13}, {12, 10}, {12, 13}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(blits[i].mSrc, sources[i]) << i;
        EXPECT_EQ(blits[i].mRect.mX, places[i].x) << i;
        EXPECT_EQ(blits[i].mRect.mY, places[i].y) << i;
    }

    screen.mCalls.clear();
    gui::draw_image_corners(g, &picture, {0, 0, 20, 20}); // as large as the picture: whole quarters
    EXPECT_EQ(screen.Only("Blit").size(), 4u);
    EXPECT_EQ(screen.Only("Blit")[3].mSrc, Engine::Rect(10, 10, 10, 10));

    Engine::MemoryImage small;
    small.Create(4, 4);
    screen.mCalls.clear();
    gui::draw_image_corners(g, &small, {0, 0, 5, 5});
    gui::draw_image_corners(g, &small, {0, 0, 3, 5});
    EXPECT_TRUE(screen.mCalls.empty());
}

TEST(RandomPlaces, RandomBetweenReachesBothEnds)
{
    SeedGiving(0);
    EXPECT_EQ(gui::random_between(2, 5), 2.0f);
    SeedGiving(32767);
    EXPECT_EQ(gui::random_between(2, 5), 5.0f);
    SeedGiving(32767);
    EXPECT_EQ(gui::random_range(2, 5), 5.0f);
    SeedGiving(0);
    EXPECT_EQ(gui::random_fraction(), 0.0f);
}

TEST(RandomPlaces, OffscreenPointsLieOnTheTopRightOrBottomEdge)
{
    Engine::SeedRuntimeRand(7);
    std::set<int> edges;
    for (int i = 0; i < 300; ++i) {
        const Point2<float> p = gui::random_offscreen_point({100, 50});
        if (p.y == -25.0f) {
            EXPECT_GE(p.x, -50.0f);
            EXPECT_LE(p.x, 850.0f);
            edges.insert(0);
        } else if (p.x == 850.0f) {
            EXPECT_GE(p.y, -25.0f);
            EXPECT_LE(p.y, 625.0f);
            edges.insert(1);
        } else if (p.y == 625.0f) {
            EXPECT_GE(p.x, -50.0f);
            EXPECT_LE(p.x, 850.0f);
            edges.insert(2);
        } else {
            ADD_FAILURE() << p.x << ", " << p.y; // between the two left corners, or nowhere
        }
    }
    EXPECT_EQ(edges.size(), 3u);
}

// An application that was never started: only its sound manager is made.
class SoundApp : public Engine::AppBase {
public:
    SoundApp() { mSoundManager = std::make_unique<Engine::DSoundManager>(reinterpret_cast<const void*>(0x77), false); }
};

class SoundVariantTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetClock(&clock);
        Engine::SetAppDataFolder(scratch / "appdata");
        app = std::make_unique<SoundApp>();
    }
    void TearDown() override
    {
        app.reset();
        Engine::SetAppDataFolder("");
        platform::SetClock(nullptr);
    }
    // A silent sound file that loads.
    void Sound(const std::string& path) { tovak::ui::create_placeholder_sound(scratch / path); }
    // The names the sound manager was asked for, in the order it was first asked.
    std::vector<std::string> Asked()
    {
        auto& manager = static_cast<Engine::DSoundManager&>(*app->mSoundManager);
        std::vector<std::string> names;
        for (int id = 255; id >= 0 && !manager.GetSoundName(id).empty(); --id)
            names.push_back(manager.GetSoundName(id));
        return names;
    }

    platform::ManualClock clock{1000000};
    platform::test::ScratchFolder scratch;
    platform::test::CurrentFolderScope current{scratch.Path()};
    std::unique_ptr<SoundApp> app;
};

TEST_F(SoundVariantTest, EveryVariantIsPlayedInTime)
{
    Sound("sounds/x_0.wav");
    Sound("sounds/x_1.wav");
    Sound("sounds/x.wav");
    Engine::SeedRuntimeRand(3);
    for (int i = 0; i < 100; ++i)
        tovak::brakken::play_sound_variant("sounds/x");
    const std::vector<std::string> asked = Asked();
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()),
        (std::set<std::string>{"sounds\\x_0", "sounds\\x_1"})); // the plain name is never asked for
}

TEST_F(SoundVariantTest, WithoutVariantsTheFirstVariantIsAskedForAndThenThePlainName)
{
    Sound("sounds/x.wav");
    tovak::brakken::play_sound_variant("sounds/x");
    // "x_0" did not load: the sound layer left its silent placeholder where it looked.
    EXPECT_TRUE(std::filesystem::exists(scratch / "sounds/x_0.wav"));
    EXPECT_EQ(Asked(), (std::vector<std::string>{"sounds\\x"}));
    tovak::brakken::play_sound_variant("sounds/y"); // neither: silence, and no plain name asked for
    EXPECT_TRUE(std::filesystem::exists(scratch / "sounds/y_0.wav"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "sounds/y.wav"));
}

} // namespace
