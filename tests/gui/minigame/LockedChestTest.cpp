// A hidden-object level whose closing action is a chest locked by a mini-game: the sample's clock
// room, whose chest the pipe board opens. Clicked once the listed objects are taken, the chest
// opens the board over the paused level; the board solved at once (the developers' key) and its
// completion dialog accepted, the chest opens and the level is won.
#include "Targets.h"
#include "gui/minigame/MiniGameScreen.h"
#include "gui/screens/MessageScreens.h"
#include "logic/DynamicObj.h"
#include "logic/Game.h"
#include "logic/Mission.h"
#include "tests/gui/screens/GameScreenFixture.h"

namespace gametest {
namespace {

using namespace tovak::brakken;

class LockedChestTest : public GameScreenTest {
protected:
    logic::Game& game() const { return game_screen().desktop().game(); }
};

TEST_F(LockedChestTest, ThePipeBoardOpensTheClockRoomsChestAndTheLevelIsWon)
{
    reach_map({{"debug/@cheating", "true"}});
    const tovak::ui::Control* clock_room = nullptr;
    for (const auto& button : top_as<gui::CampaignScreen>()->level_buttons())
        if (button->look().m_name == "level6")
            clock_room = button.get();
    ASSERT_NE(clock_room, nullptr);
    click_middle(*clock_room);
    ASSERT_TRUE(step_until_playing());
    const boost::shared_ptr<logic::DynamicObj> chest = game().find_dyn_obj("chest").lock();
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->m_mini_game_type, "pipe");
    EXPECT_EQ(chest->m_mini_game_id, "pipe_sample");

    // The listed objects, then the chest: a click on it opens the board.
    for (int round = 0; round < 40 && top_as<gui::MiniGameScreen>() == nullptr; ++round) {
        for (logic::MaterialObj* obj : logicplay::next_targets(game())) {
            float x = 0.0f, y = 0.0f;
            if (logicplay::reach_point(game(), *obj, x, y)) {
                click(static_cast<int>(x), static_cast<int>(y));
                step(2);
            }
        }
        step(5);
    }
    ASSERT_TRUE(step_until_top<gui::MiniGameScreen>());
    EXPECT_EQ(top_as<gui::MiniGameScreen>()->type_name(), "pipe");
    EXPECT_TRUE(game().is_paused());
    EXPECT_EQ(chest->m_state, 0);

    key('C');
    ASSERT_TRUE(step_until_top<gui::LevelCompleteScreen>());
    click_middle(top_as<gui::LevelCompleteScreen>()->continue_button());
    ASSERT_TRUE(step_until([this] { return top_as<gui::MiniGameScreen>() == nullptr; }));
    EXPECT_TRUE(step_until([&] { return chest->m_state == 1; }, 300)) << "the chest opens";
    EXPECT_TRUE(step_until(
        [this] { return game().mission() && game().mission()->state() == logic::Mission::complete_state; }, 300));
    EXPECT_TRUE(step_until_top<gui::LevelCompleteScreen>(600)) << "the level is won";
}

} // namespace
} // namespace gametest
