// A player's first session recorded as a demo on the sample data, headless, and replayed: the
// same screens come on top, the same players are saved and the menu ends greeting the last one.
// With BRAKKEN_DEMO_OUT naming a folder, the demo and the recording's trace are kept there for
// the real program's replay (tests/game/check-demo-replay.sh).
#include "gui/screens/BestResultsScreen.h"
#include "gui/screens/CampaignScreen.h"
#include "gui/screens/ComicsScreen.h"
#include "gui/screens/ConfirmScreens.h"
#include "gui/screens/CreditsScreen.h"
#include "gui/screens/LoadingScreen.h"
#include "gui/screens/LogoScreen.h"
#include "gui/screens/MainMenuScreen.h"
#include "gui/screens/OptionsScreen.h"
#include "gui/screens/PlayerScreens.h"
#include "platform/Trace.h"
#include "tests/game/DemoFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace gametest {
namespace {

using namespace tovak::brakken::gui;

TEST_F(DemoTest, APlayersFirstSessionReplaysToTheSameEnd)
{
    const std::string demo = out + "/first-session.dmo";
    trace_into(out + "/recorded");
    start("-record \"-demofile=" + demo + "\"");
    ASSERT_TRUE(step_until([this] { return top_as<LogoScreen>() != nullptr; }));
    pause();
    click(400, 300); // the logos are cut short
    ASSERT_TRUE(step_until_top<NewPlayerScreen>());
    pause();
    type("Ann");
    pause();
    key(platform::VK_RETURN);
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    pause();
    click(kChangePlayerX, kChangePlayerY);
    ASSERT_TRUE(step_until_top<SelectPlayerScreen>());
    pause();
    click(kNewX, kNewY);
    ASSERT_TRUE(step_until_top<NewPlayerScreen>());
    pause();
    type("Bob");
    pause();
    key(platform::VK_RETURN);
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    EXPECT_EQ(top_as<MainMenuScreen>()->welcome().text(), L"Welcome, Bob!");
    ASSERT_TRUE(exit_from_menu());
    const std::vector<std::string> recorded = tops(out + "/recorded/trace.txt");
    ASSERT_FALSE(recorded.empty());
    if (program_replays())
        return;

    start_replay(demo, out + "/replayed");
    std::wstring greeting;
    for (int i = 0; i < 200000 && !app->mShutdown; ++i) {
        app->UpdateUntilFrame();
        if (auto* menu = top_as<MainMenuScreen>())
            greeting = menu->welcome().text();
    }
    ASSERT_TRUE(app->mShutdown) << "the replay ends the program as the recording did";
    app.reset();
    EXPECT_EQ(tops(out + "/replayed/trace.txt"), recorded);
    EXPECT_EQ(greeting, L"Welcome, Bob!");
    tovak::brakken::core::Profiles saved;
    ASSERT_TRUE(saved.load(save_folder() + "saves/profiles.dat"));
    EXPECT_EQ(saved.size(), 2u);
    EXPECT_TRUE(saved.contains("Ann"));
    EXPECT_TRUE(saved.contains("Bob"));
}

// The menu's further screens as a new player meets them: the options (custom cursors off and on,
// the music slider dragged), the credits from the options, the best results, and the opening
// story page by page; the replay brings the same screens on top and the same settings.
TEST_F(DemoTest, TheMenuScreensReplayToTheSameEnd)
{
    const std::string demo = out + "/menu-screens.dmo";
    record_as_new_player(demo, out + "/menu-recorded");
    click(400, 340); // options
    ASSERT_TRUE(step_until_top<OptionsScreen>());
    pause();
    click(244, 410); // custom cursors off
    pause();
    click(244, 410); // and on
    pause();
    move(400, 280); // the music slider's thumb, dragged to the left
    post(window().Input().MouseButtonEvent(platform::MouseButton::Left, true, 1, 400, 280));
    for (int x = 395; x >= 300; x -= 5) {
        move(x, 280);
        step();
    }
    post(window().Input().MouseButtonEvent(platform::MouseButton::Left, false, 1, 300, 280));
    pause();
    const int music = top_as<OptionsScreen>()->model().music_volume();
    EXPECT_LT(music, 50);
    click(292, 464); // credits
    ASSERT_TRUE(step_until_top<CreditsScreen>());
    step(30);
    click(400, 550); // OK
    ASSERT_TRUE(step_until_top<OptionsScreen>());
    pause();
    click(508, 464); // OK
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    pause();
    click(400, 394); // best results
    ASSERT_TRUE(step_until_top<BestResultsScreen>());
    pause();
    click(494, 476); // close
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    pause();
    play_and_read_opening_story(); // a new player sees the opening story
    EXPECT_EQ(top_as<ComicsScreen>()->stage(), ComicsScreen::finished);
    click(702, 560); // the story ends and the campaign's map opens
    ASSERT_TRUE(step_until_top<CampaignScreen>());
    step(30);
    key(platform::VK_ESCAPE); // back to the menu
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    ASSERT_TRUE(exit_from_menu());
    const std::vector<std::string> recorded = tops(out + "/menu-recorded/trace.txt");
    ASSERT_FALSE(recorded.empty());
    if (program_replays())
        return;

    ASSERT_TRUE(replay_to_end(demo, out + "/menu-replayed")) << "the replay ends the program as the recording did";
    EXPECT_EQ(tops(out + "/menu-replayed/trace.txt"), recorded);
    std::ifstream store(save_folder() + "config/config_user.cfg.xml");
    const std::string settings((std::istreambuf_iterator<char>(store)), {});
    EXPECT_NE(settings.find("custom_cursors=\"1\""), std::string::npos) << settings;
    EXPECT_NE(settings.find("volume=\"" + std::to_string(music) + "\""), std::string::npos) << settings;
}

} // namespace
} // namespace gametest
