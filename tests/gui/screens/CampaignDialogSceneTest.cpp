// The sample campaign's dialog level: the elder speaks over the study, a level without a level id
// on the game screen under the dialog, and the answer that closes the dialog takes the scene
// away before the level's search begins.
#include "gui/field/LevelInfo.h"
#include "gui/screens/QuestDialogScreen.h"
#include "library/ui/gui/ImagePushButton.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "tests/gui/screens/GameScreenFixture.h"
#include "tests/support/GoldenImage.h"

namespace gametest {
namespace {

using namespace tovak::brakken::gui;

class CampaignDialogSceneTest : public GameScreenTest {
protected:
    // The map's medallion of the level whose first action is the elder's dialog.
    void click_dialog_level()
    {
        for (const auto& button : top_as<CampaignScreen>()->level_buttons())
            if (button->look().m_name == "level7") {
                click_middle(*button);
                return;
            }
        FAIL() << "no medallion level7 on the map";
    }
    int game_screens() const
    {
        int count = 0;
        for (const auto& screen : controller().kept_screens())
            count += dynamic_cast<GameScreen*>(screen.get()) != nullptr ? 1 : 0;
        return count;
    }
    void press(const tovak::ui::Control& control)
    {
        click_middle(control);
        step(2);
    }
};

TEST_F(CampaignDialogSceneTest, TheElderSpeaksOverTheStudyUntilTheAnswerStartsTheSearch)
{
    reach_map();
    click_dialog_level();
    ASSERT_TRUE(step_until_within([this] {
        return top_as<tovak::orvane::QuestDialogScreen>() != nullptr && !has_push_effect(top())
            && screens().queue_empty() && game_screen().desktop().is_enabled();
    }));
    // The scene: the dialog level on the game screen right under the dialog, without a level id.
    const GameDesktop& scene = game_screen().desktop();
    EXPECT_FALSE(scene.has_level_id());
    EXPECT_EQ(scene.level_info().name(), "data/logic/levels/dialogs/study");
    EXPECT_TRUE(TestSupport::MatchesGolden("gui/dialog-over-study", picture()));

    // Two phrases, then the question; its third answer (the second button: the tower is closed)
    // closes the dialog.
    auto* dialog = top_as<tovak::orvane::QuestDialogScreen>();
    press(dialog->root_page().next_button());
    press(dialog->root_page().next_button());
    ASSERT_EQ(dialog->root_page().index(), 2);
    ASSERT_EQ(dialog->root_page().buttons().size(), 2u);
    press(*dialog->root_page().buttons()[1]);
    // The scene went with the dialog; the level's search loads on a game screen of its own. The
    // answer opened the next group, whose level waits until this one is over (the map was on top
    // for a moment between them).
    ASSERT_TRUE(step_until_within([this] {
        auto* game = top_as<GameScreen>();
        return game != nullptr && game->desktop().has_level_id() && game->desktop().is_enabled()
            && screens().queue_empty();
    }));
    step(2);
    EXPECT_EQ(game_screens(), 1);
    EXPECT_EQ(desktop().level_info().name(), "data/logic/levels/chapter1/level1");
    EXPECT_EQ(*desktop().level_info().level_id(), tovak::brakken::core::LevelID(0, 0, 6));
}

} // namespace
} // namespace gametest
