// The game screen around the sample campaign's first level: the pause when the window loses the
// focus, the break menu's answers, the close request during a level, the failed mission, the
// level's music and the loading's trace line.
#include "Core/PlaySession.h"
#include "Core/Profile.h"
#include "Core/ProgressCampaignPlayer.h"
#include "GameApp.h"
#include "gui/field/LevelInfo.h"
#include "gui/screens/AnswerScreens.h"
#include "gui/screens/ConfirmScreens.h"
#include "gui/screens/GamePauseScreen.h"
#include "gui/screens/OptionsScreen.h"
#include "library/ui/MusicPlayer.h"
#include "logic/Game.h"
#include "logic/Mission.h"
#include "platform/Trace.h"
#include "tests/gui/screens/GameScreenFixture.h"

#include <boost/make_shared.hpp>
#include <fstream>
#include <sstream>

namespace gametest {
namespace {

using namespace tovak::brakken::gui;
using tovak::brakken::core::LevelID;

template <class Screen>
int kept_count(const SessionControllerBase& controller)
{
    int count = 0;
    for (const auto& screen : controller.kept_screens())
        count += dynamic_cast<Screen*>(screen.get()) != nullptr ? 1 : 0;
    return count;
}

TEST_F(GameScreenTest, ALostFocusPausesOnceAndEveryWayBackResumesTheLevel)
{
    const platform::test::ScratchFolder trace;
    platform::SetTraceFolder(trace.Path(), false);
    reach_first_level();
    platform::SetTraceFolder("");
    std::ifstream lines(trace / "trace.txt");
    std::stringstream text;
    text << lines.rdbuf();
    EXPECT_NE(text.str().find(" level start\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find(" level ready\n"), std::string::npos) << text.str();
    // The sample's level has no music list of its own: the map's music plays on.
    EXPECT_EQ(app->music_player().playlist_path(), "data/music/campaign.txt");

    app->FocusLost();
    ASSERT_TRUE(step_until_top<GamePauseScreen>());
    EXPECT_TRUE(game_screen().desktop().is_paused());
    // The dialog's box over the level (the level's scene grows with the sample data).
    EXPECT_TRUE(TestSupport::MatchesGolden("game/pause-over-game", picture(), 196, 190, 408, 220));
    app->FocusGained();
    step(5);
    EXPECT_NE(top_as<GamePauseScreen>(), nullptr) << "regaining the focus does not close the pause";
    app->FocusLost();
    step(5);
    EXPECT_EQ(kept_count<GamePauseScreen>(controller()), 1) << "one pause, however often the focus goes";
    app->FocusGained();
    click(400, 300);
    ASSERT_TRUE(step_until([this] { return playing(); }));
    EXPECT_FALSE(desktop().is_paused());

    // The break menu's options come back to the running level, whatever their answer.
    key(platform::VK_ESCAPE);
    ASSERT_TRUE(step_until_top<GameBreakScreen>());
    EXPECT_TRUE(game_screen().desktop().is_paused());
    top_as<GameBreakScreen>()->report(GameBreakScreen::ButtonId::options);
    ASSERT_TRUE(step_until_top<OptionsScreen>());
    key(platform::VK_ESCAPE);
    ASSERT_TRUE(step_until([this] { return playing(); }));
    EXPECT_FALSE(desktop().is_paused());

    // A close request pauses the level under its question; declining it plays on.
    EXPECT_FALSE(app->can_close());
    ASSERT_TRUE(step_until_top<ConfirmCloseGameScreen>());
    EXPECT_TRUE(game_screen().desktop().is_paused());
    key(platform::VK_ESCAPE);
    ASSERT_TRUE(step_until([this] { return playing(); }));
    EXPECT_FALSE(desktop().is_paused());
}

TEST_F(GameScreenTest, AFailedMissionShowsItsMessageAndTheGroupStartsAgain)
{
    reach_first_level();
    tovak::brakken::core::CampaignPlayer& player
        = *controller().session().current_profile()->get_property<tovak::brakken::core::CampaignPlayer>();
    const int32_t tips = player.current().tips;
    // A level of the group passed meanwhile, and a tip spent.
    player.set_level_result(LevelID(0, 0, 1),
        boost::shared_ptr<tovak::brakken::core::LevelResultI>(new tovak::brakken::core::PlayResult(3)));
    player.current().tips = tips - 1;

    desktop().game().mission()->fail();
    ASSERT_TRUE(step_until_top<MissionFailedScreen>());
    EXPECT_FALSE(player.is_level_passed(LevelID(0, 0, 1)));
    EXPECT_EQ(player.current().tips, tips);
    EXPECT_EQ(player.current().level, LevelID(0, 0, -1));
    EXPECT_FALSE(controller().session().has_saved_game(0));

    top_as<MissionFailedScreen>()->report(MissionFailedScreen::ButtonId::restart);
    ASSERT_TRUE(step_until_top<CampaignScreen>());
    step(3);
    EXPECT_FALSE(top_as<CampaignScreen>()->current_level());
    EXPECT_EQ(top_as<CampaignScreen>()->level_buttons().size(), 7u) << "every level of the group again";
    EXPECT_FALSE(controller().session().has_saved_game(0)) << "a failed level is not saved";
}

// A game screen made without the campaign's failure callback (as a tool or test makes one) still
// shows the message and leaves when told to.
TEST_F(GameScreenTest, AFailedMissionWithNoCampaignCallbackShowsItsMessage)
{
    reach_map();
    auto scene
        = boost::make_shared<GameScreen>(screens(), LevelInfo(LevelID(0, 0, 0), "data/logic/levels/chapter1/level1"));
    controller().push_screen(scene);
    ASSERT_TRUE(step_until_playing());
    desktop().game().mission()->fail();
    ASSERT_TRUE(step_until_top<MissionFailedScreen>());
    top_as<MissionFailedScreen>()->report(MissionFailedScreen::ButtonId::restart);
    ASSERT_TRUE(step_until_top<CampaignScreen>());
}

TEST_F(GameScreenTest, TheBreakMenusExitLeavesALevelWithoutALevelIdUnsaved)
{
    reach_map();
    // The first level opened by name over the map.
    auto scene = boost::make_shared<GameScreen>(screens(), LevelInfo("data/logic/levels/chapter1/level1"));
    controller().push_screen(scene);
    ASSERT_TRUE(step_until_playing());
    key(platform::VK_ESCAPE);
    ASSERT_TRUE(step_until_top<GameBreakScreen>());
    top_as<GameBreakScreen>()->report(GameBreakScreen::ButtonId::continue_game);
    ASSERT_TRUE(step_until([this] { return playing(); }));
    EXPECT_FALSE(desktop().is_paused());

    key(platform::VK_ESCAPE);
    ASSERT_TRUE(step_until_top<GameBreakScreen>());
    top_as<GameBreakScreen>()->report(GameBreakScreen::ButtonId::exit);
    // The break menu, the scene and the map under it leave.
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    step(3);
    EXPECT_FALSE(controller().session().has_saved_game(0));
    EXPECT_FALSE(controller().session().has_saved_game(-1));
}

} // namespace
} // namespace gametest
