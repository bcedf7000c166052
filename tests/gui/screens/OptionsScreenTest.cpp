// The options: the controls set from the user settings, the acceleration box without a passed
// 3-D test, the measuring sound only when the thumb is let go, the settings written at once, the
// screen mode switched only by its own boxes, the answers, and the screen's picture.
#include "gui/screens/OptionsScreen.h"

#include "Core/CursorManager.h"
#include "gui/screens/CreditsScreen.h"
#include "gui/screens/MainMenuScreen.h"
#include "gui/screens/ScreenSystem.h"
#include "library/ui/Config.h"
#include "library/ui/SoundHelper.h"
#include "library/ui/gui/App.h"
#include "tests/game/GameAppFixture.h"

#include <filesystem>
#include <fstream>

namespace gametest {
namespace {

using namespace tovak::brakken::gui;

// The game, counting the screen mode switches it is asked for.
class CountingGameApp : public TestGameApp {
public:
    void SwitchScreenMode(bool windowed, bool use_3d, bool force) override
    {
        ++switches;
        TestGameApp::SwitchScreenMode(windowed, use_3d, force);
    }
    using TestGameApp::SwitchScreenMode;
    int switches = 0;
};

// A WAV of a second of silence, long enough to be still playing when counted.
std::string SilentWav()
{
    const uint32_t samples = 22050;
    std::string bytes = "RIFF";
    auto put32 = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [&bytes](uint16_t v) {
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>(v >> 8);
    };
    put32(36 + samples * 2);
    bytes += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(22050);
    put32(44100);
    put16(2);
    put16(16);
    bytes += "data";
    put32(samples * 2);
    bytes.append(samples * 2, '\0');
    return bytes;
}

class OptionsScreenTest : public GameAppTest {
protected:
    void open_options()
    {
        std::filesystem::create_directories(program() / "data/sound");
        std::ofstream(program() / "data/sound/measuring.wav", std::ios::binary) << SilentWav();
        save_players({"Ann"}, "Ann");
        configure({{"debug/@skip_logo", "true"}});
        auto made = std::make_unique<CountingGameApp>();
        counting = made.get();
        start("", std::move(made));
        ASSERT_TRUE(step_until_top<MainMenuScreen>());
        click(400, 265);
        ASSERT_TRUE(step_until_top<OptionsScreen>());
    }
    OptionsScreen& options() const { return *top_as<OptionsScreen>(); }
    bool user_bool(const char* key) const { return tovak::ui::user_config().value<bool>(key, false); }
    // The thumb of the slider at (x, y) of the screen and the given percent; the screen is at (200, 100).
    static int thumb_x(int percent) { return 200 + 20 + (220 - 20) * percent / 100 + 10; }

    CountingGameApp* counting = nullptr;
};

TEST_F(OptionsScreenTest, TheControlsShowTheSettings)
{
    open_options();
    EXPECT_FALSE(options().full_screen_box().is_checked());
    EXPECT_TRUE(options().custom_cursors_box().is_checked());
    EXPECT_TRUE(options().acceleration_box().is_checked()); // the 3-D test passed
    EXPECT_TRUE(options().acceleration_box().is_enabled());
    EXPECT_EQ(options().model().sound_volume(), 50);
    EXPECT_TRUE(TestSupport::MatchesGolden("game/options", picture()));
}

TEST_F(OptionsScreenTest, WithoutAPassedThreeDimensionalTestAccelerationIsOffAndStaysOff)
{
    platform::dd::DisplayConfig display;
    display.device3D.brokenAlphaBlend = true;
    platform::dd::ResetDisplayEnvironment(display);
    open_options();
    EXPECT_FALSE(options().acceleration_box().is_checked());
    EXPECT_FALSE(options().acceleration_box().is_enabled());
    click(230, 330);
    step(2);
    EXPECT_FALSE(options().acceleration_box().is_checked());
}

TEST_F(OptionsScreenTest, DraggingTheSoundPlaysNothingUntilTheThumbIsLetGo)
{
    open_options();
    const int start_x = thumb_x(options().model().sound_volume());
    move(start_x, 170);
    step();
    post(window().Input().MouseButtonEvent(platform::MouseButton::Left, true, 1, start_x, 170));
    step();
    for (int x = start_x - 5; x > start_x - 60; x -= 5) {
        move(x, 170);
        step();
    }
    EXPECT_LT(options().model().sound_volume(), 50);
    EXPECT_EQ(tovak::ui::playing_sound_count(), 0);
    post(window().Input().MouseButtonEvent(platform::MouseButton::Left, false, 1, start_x - 60, 170));
    step(2);
    EXPECT_EQ(tovak::ui::playing_sound_count(), 1);
    EXPECT_EQ(tovak::ui::user_config().value<int>("sound/@volume", -1), options().model().sound_volume());
    click(400, 170); // a click on the track: the new volume is heard at once
    step(2);
    EXPECT_EQ(tovak::ui::playing_sound_count(), 2);
}

TEST_F(OptionsScreenTest, CursorsWriteTheirSettingAndOnlyTheScreenBoxesSwitchTheMode)
{
    open_options();
    const int before = counting->switches;
    click(230, 370); // custom cursors off
    step(2);
    EXPECT_FALSE(user_bool("screen/@custom_cursors"));
    click(230, 370); // and on
    step(2);
    EXPECT_TRUE(user_bool("screen/@custom_cursors"));
    EXPECT_EQ(counting->switches, before);
    click(230, 290); // full screen on
    step(2);
    EXPECT_EQ(counting->switches, before + 1);
    EXPECT_TRUE(user_bool("screen/@full_screen"));
    click(230, 290); // and off
    step(2);
    EXPECT_EQ(counting->switches, before + 2);
    EXPECT_FALSE(user_bool("screen/@full_screen"));
}

TEST_F(OptionsScreenTest, AltEnterSwitchesTheModeAndTheSettingFollowsTheScreen)
{
    open_options();
    const int before = counting->switches;
    for (const bool full_screen : {true, false, true}) {
        post(window().Input().KeyDown(platform::VK_MENU));
        post(window().Input().KeyDown(platform::VK_RETURN));
        post(window().Input().KeyUp(platform::VK_RETURN));
        post(window().Input().KeyUp(platform::VK_MENU));
        step(2);
        EXPECT_EQ(app->mIsWindowed, !full_screen);
        EXPECT_EQ(user_bool("screen/@full_screen"), full_screen);
    }
    EXPECT_EQ(counting->switches, before + 3);
}

TEST_F(OptionsScreenTest, EscapeAnswersCancelAndTheCreditsOpenOverTheOptions)
{
    open_options();
    std::vector<OptionsScreen::ButtonId> answers;
    options().set_on_answer([&answers](OptionsScreen::ButtonId id) { answers.push_back(id); });
    key(platform::VK_ESCAPE);
    step(2);
    EXPECT_EQ(answers, (std::vector<OptionsScreen::ButtonId>{OptionsScreen::cancel}));
    EXPECT_NE(top_as<OptionsScreen>(), nullptr) << "the receiver closes it";
    click(270, 465); // credits
    ASSERT_TRUE(step_until_top<CreditsScreen>());
    key(platform::VK_ESCAPE);
    ASSERT_TRUE(step_until_top<OptionsScreen>());
    click(530, 465); // OK
    step(2);
    EXPECT_EQ(answers.back(), OptionsScreen::ok);
}

// What the player set is on disk when the screen is answered, not only when the program ends.
TEST_F(OptionsScreenTest, AnAnswerWritesTheSettingsFileAtOnce)
{
    open_options();
    const std::string file = save_folder() + "config/config_user.cfg.xml";
    click(230, 370); // custom cursors off
    step(2);
    EXPECT_EQ(platform::test::Slurp(file).find("custom_cursors=\"0\""), std::string::npos);
    click(530, 465); // OK
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    EXPECT_NE(platform::test::Slurp(file).find("custom_cursors=\"0\""), std::string::npos);
}

// What the player chose is there after a restart: in the settings, on the screen and in what the
// game does.
TEST_F(OptionsScreenTest, TheChosenOptionsAreKeptAfterARestart)
{
    open_options();
    for (const int y : {330, 370}) { // 3-D and custom cursors off
        click(230, y);
        step(2);
    }
    click(400, 170); // the sound's track
    step(2);
    click(300, 230); // the music's track
    step(2);
    const int sound = options().model().sound_volume();
    const int music = options().model().music_volume();
    EXPECT_NE(sound, 50);
    EXPECT_NE(music, 50);
    click(530, 465); // OK
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    app.reset();

    start("", std::make_unique<CountingGameApp>());
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    EXPECT_FALSE(tovak::ui::is_3d_accelerated());
    EXPECT_FALSE(screens().cursor_manager().custom_cursors());
    click(400, 265);
    ASSERT_TRUE(step_until_top<OptionsScreen>());
    EXPECT_FALSE(options().full_screen_box().is_checked());
    EXPECT_FALSE(options().acceleration_box().is_checked());
    EXPECT_TRUE(options().acceleration_box().is_enabled());
    EXPECT_FALSE(options().custom_cursors_box().is_checked());
    EXPECT_EQ(options().model().sound_volume(), sound);
    EXPECT_EQ(options().model().music_volume(), music);
}

TEST_F(OptionsScreenTest, TheMenuClosesTheOptionsOnEitherAnswer)
{
    open_options();
    key(platform::VK_ESCAPE);
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    click(400, 265);
    ASSERT_TRUE(step_until_top<OptionsScreen>());
    click(530, 465);
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
}

} // namespace
} // namespace gametest
