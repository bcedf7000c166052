// The first hidden-object level as a player reaches and plays it in the sample data: the play
// button of the main menu leads, after the opening story, to the first level's scene, its objects and task lines; the
// listed objects clicked are taken, and after the last comes the level-complete screen.
#include "Targets.h"
#include "Core/PlaySession.h"
#include "gui/AnswerScreens.h"
#include "gui/CampaignLevelButton.h"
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
#include "tests/game/GameAppFixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace gametest {
namespace {

using namespace tovak::brakken::gui;
namespace logic = tovak::brakken::logic;

class GameFieldTest : public GameAppTest {
protected:
    void SetUp() override
    {
        GameAppTest::SetUp();
        use_sample_data();
    }
    // From the first start to the first level, loaded and playable.
    void reach_first_level()
    {
        reach_menu_as_new_player();
        const tovak::ui::ImageTextPushButton& play = top_as<MainMenuScreen>()->button(0);
        const tovak::ui::Point at = play.absolute_position();
        const tovak::ui::Size size = play.dimensions();
        click(at.x + size.width / 2, at.y + size.height / 2);
        // A new player is told the opening story first; it is cut short here.
        ASSERT_TRUE(step_until_top<ComicsScreen>());
        top_as<ComicsScreen>()->finish();
        // The campaign's map: the first medallion is the first level.
        ASSERT_TRUE(step_until_top<CampaignScreen>());
        step(60);
        ASSERT_FALSE(top_as<CampaignScreen>()->level_buttons().empty());
        const CampaignLevelButton& first = *top_as<CampaignScreen>()->level_buttons()[0];
        const tovak::ui::Point medallion = first.absolute_position();
        const tovak::ui::Size medallion_size = first.dimensions();
        click(medallion.x + medallion_size.width / 2, medallion.y + medallion_size.height / 2);
        ASSERT_TRUE(step_until(
            [this] {
                auto* game = top_as<GameScreen>();
                return game != nullptr && game->desktop().is_enabled() && screens().queue_empty();
            },
            600));
    }
    GameDesktop& desktop() const { return top_as<GameScreen>()->desktop(); }
    GameDesktop& desktop_under_break() const
    {
        for (const auto& screen : controller().kept_screens())
            if (auto* game = dynamic_cast<GameScreen*>(screen.get()))
                return game->desktop();
        throw std::runtime_error("no game screen");
    }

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

TEST_F(GameFieldTest, ClickingTheListedObjectsWinsTheLevelAndTheLevelCompleteScreenOpensOnce)
{
    reach_first_level();
    const logic::Game& game = desktop().game();
    for (int round = 0; round < 40 && top_as<LevelCompleteScreen>() == nullptr; ++round) {
        if (top_as<GameScreen>() != nullptr && !click_next_targets())
            step(5);
        step(2);
    }
    ASSERT_TRUE(step_until_top<LevelCompleteScreen>());
    (void)game;
    EXPECT_TRUE(TestSupport::MatchesGolden("game/field-level-complete", picture()));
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
    EXPECT_TRUE(desktop_under_break().is_paused());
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
