// The push effects of the dialogs: the wave's length in frames, its bands and its backdrop, the
// wave without 3-D, and the plain fader.
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/types/Color.h"
#include "engine/types/Rect.h"
#include "gui/screens/BasicScreen.h"
#include "gui/screens/FaderPushScreenEffect.h"
#include "gui/screens/WavePushScreenEffect.h"
#include "library/ui/Config.h"
#include "library/ui/gui/ScreenControl.h"
#include "tests/game/GameAppFixture.h"

#include <fstream>

namespace gametest {
namespace {

using namespace tovak::brakken::gui;

// A picture that notes what is blitted and filled into it.
class RecordingImage : public Engine::MemoryImage {
public:
    RecordingImage() { Create(800, 600); }
    // Only the source rectangle is noted, one entry per call, so a test can read how the picture
    // was cut into bands. The call still goes on to the base, which draws as usual.
    void BlitAtFloat(Engine::Image* image, float x, float y, const Engine::Rect& source, const Engine::Rect& clip,
        const Engine::Color& color, int mode) override
    {
        blits.push_back(source);
        Engine::MemoryImage::BlitAtFloat(image, x, y, source, clip, color, mode);
    }
    void FillRect(const Engine::Rect& rect, const Engine::Color& color, int mode) override
    {
        fills.push_back(color);
        Engine::MemoryImage::FillRect(rect, color, mode);
    }
    std::vector<Engine::Rect> blits;
    std::vector<Engine::Color> fills;
};

class PushEffectTest : public GameAppTest {
protected:
    // The wave's settings, written before the start.
    void wave(const char* fade_time, const char* segment_height)
    {
        // The temporary stream closes at the end of this statement, so the settings are complete
        // on disk when the method returns.
        std::ofstream(program() / "data/common_skin.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<menu>\n  <wave_push_screen_effect fade_time=\""
            << fade_time << "\" segment_height=\"" << segment_height
            << "\" wave_speed=\"9\" wave_amplitude_max=\"14\" wave_stretching=\"0.06\" />\n</menu>\n";
    }
    // A screen of the given size to push.
    BasicScreen& screen_of(int width, int height)
    {
        // The fixture owns the screen and the effects get only its address. A second call destroys
        // the earlier screen, so use one per test.
        screen = std::make_unique<BasicModalScreen>(screens(), "");
        screen->control().set_dimensions(tovak::ui::Size(width, height));
        return *screen;
    }
    static int updates_to_end(tovak::ui::PushScreenEffect& effect)
    {
        effect.start();
        // The count starts at 1 because the update that returns false ends the loop without being
        // counted in it: 30 true answers and a false one give 31. The limit of 1000 stops an
        // effect that would never end.
        int updates = 1;
        while (effect.update() && updates < 1000)
            ++updates;
        return updates;
    }
    void TearDown() override
    {
        // The screen was made from the app's screens(), so it goes before the base fixture takes
        // the app down.
        screen.reset();
        GameAppTest::TearDown();
    }

    std::unique_ptr<BasicScreen> screen;
};

TEST_F(PushEffectTest, AWaveOfOneSecondEndsOnItsThirtyFirstUpdateAtTheUsualStep)
{
    wave("1.0", "4");
    configure({{"app/@dt", "0.032"}});
    start();
    ASSERT_EQ(app->update_interval(), 33u);
    WavePushScreenEffect effect(&screen_of(40, 20));
    // At 33 ms a step, 30 updates cover 0.99 s and the 31st passes the full second; progress is
    // then held at exactly 1.
    EXPECT_EQ(updates_to_end(effect), 31);
    EXPECT_EQ(effect.progress(), 1.0f);
}

TEST_F(PushEffectTest, WithoutThreeDTheWaveIsOneFrameAtFullProgress)
{
    wave("1.0", "4");
    start();
    tovak::ui::user_config().set_value<bool>("screen/@acceleration_3d", false);
    WavePushScreenEffect effect(&screen_of(40, 20));
    effect.start();
    // Full progress is reached by start() alone, before any update.
    EXPECT_EQ(effect.progress(), 1.0f);
    EXPECT_FALSE(effect.update());
}

TEST_F(PushEffectTest, BandsOfNoRowsAreBandsOfOneAndAFadeOfNoTimeEndsAtOnce)
{
    wave("0", "0");
    start();
    WavePushScreenEffect effect(&screen_of(4, 3));
    effect.start();
    EXPECT_FALSE(effect.update());
    RecordingImage target;
    Engine::Graphics g(&target);
    effect.on_draw(g);
    // Three rows with the height of 0 raised to 1 give three blits.
    EXPECT_EQ(target.blits.size(), 3u);
}

TEST_F(PushEffectTest, WithoutThreeDInnerBandsOverlapByAPixelAndTheLastDoesNot)
{
    wave("1.0", "4");
    start();
    tovak::ui::user_config().set_value<bool>("screen/@acceleration_3d", false);
    WavePushScreenEffect effect(&screen_of(20, 10));
    effect.start();
    RecordingImage target;
    Engine::Graphics g(&target);
    effect.on_draw(g);
    // Ten rows in bands of 4 start at 0, 4 and 8. The first two are one pixel wider and taller, 21
    // x 5, while the last keeps the width of 20 and the 2 rows that remain.
    const std::vector<Engine::Rect> expected
        = {Engine::Rect(0, 0, 21, 5), Engine::Rect(0, 4, 21, 5), Engine::Rect(0, 8, 20, 2)};
    ASSERT_EQ(target.blits.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(target.blits[i] == expected[i]) << "band " << i;

    tovak::ui::user_config().set_value<bool>("screen/@acceleration_3d", true);
    // The same effect is drawn again without a restart, so the setting has to take effect at draw
    // time. The list grows with each draw and must be emptied first.
    target.blits.clear();
    effect.on_draw(g);
    ASSERT_EQ(target.blits.size(), 3u);
    EXPECT_TRUE(target.blits[0] == Engine::Rect(0, 0, 20, 4)) << "with 3-D the bands meet";
}

TEST_F(PushEffectTest, TheBackdropFollowsTheShadeOfThePushedScreenAndTheProgress)
{
    wave("0.066", "4");
    start();
    BasicScreen& pushed = screen_of(40, 20);
    pushed.set_shade_alpha(128.0f / 255.0f);
    WavePushScreenEffect effect(&pushed);
    effect.start();
    // One step of 33 ms is half of the 0.066 s fade.
    effect.update();
    ASSERT_NEAR(effect.progress(), 0.5f, 1e-5f);
    RecordingImage target;
    Engine::Graphics g(&target);
    effect.on_draw(g);
    ASSERT_FALSE(target.fills.empty());
    // The shade's alpha of 128 times the progress of 0.5 gives 64.
    EXPECT_EQ(target.fills.front().mAlpha, 64);
    EXPECT_EQ(target.fills.front().mRed, 0);
}

TEST_F(PushEffectTest, AQuarterSecondFaderEndsOnItsEighthUpdate)
{
    start();
    tovak::orvane::FaderPushScreenEffect effect(&screen_of(40, 20), *app, 0.25f);
    // Seven steps of 33 ms make 0.231 s, short of 0.25; the eighth makes 0.264.
    EXPECT_EQ(updates_to_end(effect), 8);
}

} // namespace
} // namespace gametest
