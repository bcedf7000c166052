// The first hidden-object level as a player reaches and plays it in the sample data: the play
// button of the main menu leads, after the opening story, to the first level's scene, its objects and task lines; the
// listed objects clicked are taken, and after the last comes the level-complete screen.
#include "Targets.h"
#include "Core/PlaySession.h"
#include "Core/Profiles.h"
#include "Core/ProgressCampaignPlayer.h"
#include "gui/AnswerScreens.h"
#include "gui/CampaignScreen.h"
#include "gui/ComicsScreen.h"
#include "gui/GamePauseScreen.h"
#include "gui/GameScreen.h"
#include "gui/MainMenuScreen.h"
#include "gui/MessageScreens.h"
#include "gui/field/GameDesktop.h"
#include "gui/field/Interface.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "logic/Game.h"
#include "logic/MaterialObj.h"
#include "logic/Mission.h"
#include "logic/Shape.h"
#include "logic/TasksList.h"
#include "tests/gui/GameScreenFixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace gametest {
namespace {

using namespace tovak::brakken::gui;
namespace logic = tovak::brakken::logic;

class GameFieldTest : public GameScreenTest {
protected:
    // One round of clicks at the middle of what is visible of each next target; false when none.
    bool click_next_targets()
    {
        std::vector<logic::MaterialObj*> targets = logicplay::next_targets(desktop().game());
        for (logic::MaterialObj* obj : targets) {
            float x = 0.0f, y = 0.0f;
            if (!logicplay::click_point(*obj, x, y))
                continue;
            click(static_cast<int>(x), static_cast<int>(y));
            step(2);
            if (top_as<GameScreen>() == nullptr)
                break;
        }
        return !targets.empty();
    }
};

TEST_F(GameFieldTest, ThePlayButtonLeadsToTheFirstLevelsSceneObjectsAndTaskLines)
{
    reach_first_level();
    move(400, 300);
    step(2);
    EXPECT_EQ(desktop().interface().task_elements_count(), 2);
    EXPECT_TRUE(TestSupport::MatchesGolden("game/field-first-level", picture()));
}

TEST_F(GameFieldTest, ClickingTheListedObjectsWinsTheLevelAndTheMapComesBackWithoutItsButton)
{
    reach_map();
    const size_t map_buttons_before = top_as<CampaignScreen>()->level_buttons().size();
    click_middle(*top_as<CampaignScreen>()->level_buttons()[0]);
    ASSERT_TRUE(step_until([this] { return playing(); }, 600));
    const logic::Game& game = desktop().game();
    for (int round = 0; round < 40 && top_as<LevelCompleteScreen>() == nullptr; ++round) {
        if (top_as<GameScreen>() != nullptr && !click_next_targets())
            step(5);
        step(2);
    }
    ASSERT_TRUE(step_until_top<LevelCompleteScreen>());
    (void)game;
    EXPECT_TRUE(TestSupport::MatchesGolden("game/field-level-complete", picture()));

    // Its button goes on to the map, which has lost the level's medallion; the level is passed
    // in the players' file.
    const size_t buttons = map_buttons_before;
    click_middle(top_as<LevelCompleteScreen>()->continue_button());
    ASSERT_TRUE(step_until_top<CampaignScreen>());
    step(3);
    EXPECT_EQ(top_as<CampaignScreen>()->level_buttons().size(), buttons - 1);
    for (const auto& button : top_as<CampaignScreen>()->level_buttons())
        EXPECT_NE(button->look().m_name, "level1");
    tovak::brakken::core::Profiles saved;
    ASSERT_TRUE(saved.load(save_folder() + "saves/profiles.dat"));
    ASSERT_TRUE(saved.find("Ann"));
    EXPECT_TRUE(saved.find("Ann")->get_property<tovak::brakken::core::CampaignPlayer>()->is_level_passed(
        tovak::brakken::core::LevelID(0, 0, 0)));
}

TEST_F(GameFieldTest, TheBreakMenusExitSavesTheLevelAndTheNextPlayContinuesFromTheSave)
{
    reach_first_level();
    // The teacup is taken; the candlestick is left.
    for (logic::MaterialObj* obj : logicplay::next_targets(desktop().game()))
        if (obj->m_name == "teacup") {
            float x = 0.0f, y = 0.0f;
            ASSERT_TRUE(logicplay::click_point(*obj, x, y));
            click(static_cast<int>(x), static_cast<int>(y));
        }
    step(3);
    ASSERT_EQ(desktop().game().tasks_list()->open_tasks(), 1);
    // Escape opens the break menu over the paused level; its exit goes back to the main menu.
    key(platform::VK_ESCAPE);
    ASSERT_TRUE(step_until_top<GameBreakScreen>());
    EXPECT_TRUE(game_screen().desktop().is_paused());
    top_as<GameBreakScreen>()->report(GameBreakScreen::ButtonId::exit);
    ASSERT_TRUE(step_until_top<MainMenuScreen>());

    tovak::brakken::core::Session& session = controller().session();
    const std::string path = session.saved_game_path(0);
    ASSERT_TRUE(session.has_saved_game(0)) << path;
    std::string disk_path = path; // a program path: "\\" parts read as "/"
    std::replace(disk_path.begin(), disk_path.end(), '\\', '/');
    std::ifstream file(disk_path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string name = "data/logic/levels/chapter1/level1";
    std::string header("\0\0\1", 3);
    header += std::string(12, '\0'); // the LevelID (0, 0, 0)
    header += std::string(1, static_cast<char>(name.size())) + std::string(3, '\0') + name;
    ASSERT_GT(bytes.size(), 21 + header.size());
    EXPECT_EQ(bytes.substr(21, header.size()), header);

    MainMenuScreen* menu = top_as<MainMenuScreen>();
    menu->on_play();
    ASSERT_TRUE(step_until_top<ContinueSavedGameScreen>());
    menu->on_continue_chosen(ContinueSavedGameScreen::ButtonId::load_saved_game);
    ASSERT_TRUE(step_until_top<GamePauseScreen>(600)) << "a restored level starts paused";
    EXPECT_FALSE(session.has_saved_game(0)) << "each save is restored once";
    GameScreen* restored = nullptr;
    for (const auto& screen : controller().kept_screens())
        if (auto* game = dynamic_cast<GameScreen*>(screen.get()))
            restored = game;
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->desktop().game().tasks_list()->open_tasks(), 1) << "the teacup stays taken";
}

} // namespace
} // namespace gametest
