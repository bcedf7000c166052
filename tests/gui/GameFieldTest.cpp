// The first hidden-object level as a player reaches and plays it in the sample data: the play
// button of the main menu leads to the first level's scene, its objects and task lines; the
// listed objects clicked are taken, and after the last comes the level-complete screen.
#include "Targets.h"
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
        ASSERT_TRUE(step_until(
            [this] {
                auto* game = top_as<GameScreen>();
                return game != nullptr && game->desktop().is_enabled() && screens().queue_empty();
            },
            600));
    }
    GameDesktop& desktop() const { return top_as<GameScreen>()->desktop(); }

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

} // namespace
} // namespace gametest
