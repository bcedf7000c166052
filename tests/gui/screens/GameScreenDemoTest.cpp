// A new player's first level, recorded as a demo and replayed: "Ann" is made, Play tells the
// opening story page by page, the map's first medallion opens the level, the objects its tasks
// name are clicked with the mouse, the level-complete message goes on to the map without the
// level's medallion, Escape, Exit, OK. The replay brings the same screens on top and Ann's level
// 0-0-0 is passed, so the level filled the same way and the loading ended in the same frame.
#include "Core/Profiles.h"
#include "Core/ProgressCampaignPlayer.h"
#include "Targets.h"
#include "gui/field/GameDesktop.h"
#include "gui/screens/CampaignScreen.h"
#include "gui/screens/ComicsScreen.h"
#include "gui/screens/GameScreen.h"
#include "gui/screens/LevelButton.h"
#include "gui/screens/LogoScreen.h"
#include "gui/screens/MainMenuScreen.h"
#include "gui/screens/MessageScreens.h"
#include "gui/screens/PlayerScreens.h"
#include "gui/tutor/EmptyScreen.h"
#include "gui/tutor/TutorTooltip.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "logic/MaterialObj.h"
#include "tests/game/DemoFixture.h"

namespace gametest {
namespace {

using namespace tovak::brakken::gui;

TEST_F(DemoTest, TheFirstLevelPlayedWithTheMouseReplaysToTheSameEnd)
{
    const auto middle_of = [this](const tovak::ui::Control& control) {
        const tovak::ui::Point at = control.absolute_position();
        click(at.x + control.dimensions().width / 2, at.y + control.dimensions().height / 2);
    };
    const std::string demo = out + "/first-level.dmo";
    record_as_new_player(demo, out + "/level-recorded");
    play_and_read_opening_story();
    click(702, 560);
    ASSERT_TRUE(step_until_top<CampaignScreen>());
    step(60);
    middle_of(*top_as<CampaignScreen>()->level_buttons()[0]);
    const auto playing = [this] {
        auto* game = top_as<GameScreen>();
        return game != nullptr && game->desktop().is_enabled() && screens().queue_empty();
    };
    // A new player is taught: each lesson's tooltip is closed by its OK button, as a player would.
    const auto close_lessons = [&] {
        for (int i = 0; i < 10 && top_as<EmptyScreen>() != nullptr; ++i) {
            const std::vector<boost::shared_ptr<TutorTooltip>> open = top_as<EmptyScreen>()->tooltips();
            for (const boost::shared_ptr<TutorTooltip>& tooltip : open)
                if (tooltip->is_visible() && top_as<EmptyScreen>() != nullptr) {
                    middle_of(tooltip->ok_button());
                    pause();
                }
            step(5);
        }
    };
    ASSERT_TRUE(step_until_within([&] { return playing() || top_as<EmptyScreen>() != nullptr; }));
    close_lessons();
    ASSERT_TRUE(step_until_within(playing));
    for (int round = 0; round < 40 && top_as<LevelCompleteScreen>() == nullptr; ++round) {
        close_lessons();
        if (top_as<GameScreen>() != nullptr)
            for (tovak::brakken::logic::MaterialObj* obj :
                logicplay::next_targets(top_as<GameScreen>()->desktop().game())) {
                float x = 0.0f, y = 0.0f;
                if (!logicplay::reach_point(top_as<GameScreen>()->desktop().game(), *obj, x, y))
                    continue;
                click(static_cast<int>(x), static_cast<int>(y));
                pause();
                if (top_as<GameScreen>() == nullptr)
                    break;
            }
        pause();
    }
    ASSERT_TRUE(step_until_top<LevelCompleteScreen>());
    pause();
    middle_of(top_as<LevelCompleteScreen>()->continue_button());
    ASSERT_TRUE(step_until_top<CampaignScreen>());
    step(30);
    key(platform::VK_ESCAPE); // back to the menu
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    ASSERT_TRUE(exit_from_menu());
    const std::vector<std::string> recorded = tops(out + "/level-recorded/trace.txt");
    ASSERT_FALSE(recorded.empty());
    if (program_replays())
        return;

    ASSERT_TRUE(replay_to_end(demo, out + "/level-replayed")) << "the replay ends the program as the recording did";
    EXPECT_EQ(tops(out + "/level-replayed/trace.txt"), recorded);
    const std::string trace = platform::test::Slurp(out + "/level-replayed/trace.txt");
    EXPECT_NE(trace.find(" level ready\n"), std::string::npos);
    EXPECT_NE(trace.find(" level complete\n"), std::string::npos);
    tovak::brakken::core::Profiles saved;
    ASSERT_TRUE(saved.load(save_folder() + "saves/profiles.dat"));
    ASSERT_TRUE(saved.find("Ann"));
    EXPECT_TRUE(saved.find("Ann")->get_property<tovak::brakken::core::CampaignPlayer>()->is_level_passed(
        tovak::brakken::core::LevelID(0, 0, 0)));
}

} // namespace
} // namespace gametest
