// The sample campaign's dialog level: the elder speaks over the study, a level without a level id
// on the game screen under the dialog; an answer takes the scene away and, the dialog being the
// whole level, the map starts the first level of the group the answer opened, never a room
// already won.
#include "Core/PlaySession.h"
#include "Core/Profile.h"
#include "Core/ProgressCampaignPlayer.h"
#include "Core/ResultsLevelResult.h"
#include "gui/field/LevelInfo.h"
#include "gui/screens/QuestDialogScreen.h"
#include "gui/screens/ScenarioActionScreen.h"
#include "library/ui/gui/ImagePushButton.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "tests/gui/screens/GameScreenFixture.h"
#include "tests/support/GoldenImage.h"

namespace gametest {
namespace {

using namespace tovak::brakken::gui;
namespace core = tovak::brakken::core;

class CampaignDialogSceneTest : public GameScreenTest {
protected:
    core::CampaignPlayer& progress() const
    {
        return *controller().session().current_profile()->get_property<core::CampaignPlayer>();
    }
    // From the first start to the map with the first group won (the six rooms and the tinker's
    // bench): the elder's hut is the next group's one medallion.
    void reach_elders_hut()
    {
        reach_menu_as_new_player();
        mark_every_lesson_taught();
        for (int room = 0; room < 7; ++room)
            progress().set_level_result(
                core::LevelID(0, 0, room), boost::shared_ptr<core::LevelResultI>(new core::PlayResult(0)));
        click_middle(top_as<MainMenuScreen>()->button(0));
        ASSERT_TRUE(step_until_top<ComicsScreen>());
        top_as<ComicsScreen>()->finish();
        ASSERT_TRUE(step_until_top<CampaignScreen>());
        step(60);
        ASSERT_EQ(top_as<CampaignScreen>()->level_buttons().size(), 1u);
        ASSERT_EQ(top_as<CampaignScreen>()->level_buttons()[0]->look().m_name, "level7");
        click_middle(*top_as<CampaignScreen>()->level_buttons()[0]);
        ASSERT_TRUE(step_until_within([this] {
            return top_as<tovak::orvane::QuestDialogScreen>() != nullptr && !has_push_effect(top())
                && screens().queue_empty() && game_screen().desktop().is_enabled();
        }));
    }
    CampaignScreen& map() const
    {
        for (const auto& screen : controller().kept_screens())
            if (auto* found = dynamic_cast<CampaignScreen*>(screen.get()))
                return *found;
        throw std::runtime_error("no campaign screen");
    }
    void answer(size_t button, const std::string& choice)
    {
        reach_elders_hut();
        auto* dialog = top_as<tovak::orvane::QuestDialogScreen>();
        press(dialog->root_page().next_button());
        press(dialog->root_page().next_button());
        ASSERT_EQ(dialog->root_page().index(), 2);
        ASSERT_EQ(dialog->root_page().buttons().size(), 2u);
        press(*dialog->root_page().buttons()[button]);
        EXPECT_TRUE(progress().has_name(choice));
        // The elder's reply, closed by its OK.
        ASSERT_EQ(top_as<tovak::orvane::QuestDialogScreen>(), dialog);
        ASSERT_FALSE(dialog->shown_page().buttons().empty());
        press(*dialog->shown_page().buttons().back());
    }
    // The map started the first level of the answer's group: the dialog's is won, its scene gone.
    void expect_started(int group)
    {
        step(2);
        EXPECT_TRUE(progress().is_level_passed(core::LevelID(0, 1, 0)));
        ASSERT_TRUE(map().current_level());
        EXPECT_EQ(*map().current_level(), core::LevelID(0, group, 0));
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

TEST_F(CampaignDialogSceneTest, TheElderSpeaksOverTheStudy)
{
    reach_elders_hut();
    // The scene: the dialog level on the game screen right under the dialog, without a level id.
    const GameDesktop& scene = game_screen().desktop();
    EXPECT_FALSE(scene.has_level_id());
    EXPECT_EQ(scene.level_info().name(), "data/logic/levels/dialogs/study");
    // The pointer, left where the medallion was clicked, rests on a fixed spot of the band, clear
    // of its buttons, wherever the map puts the medallion.
    move(647, 382);
    step(2);
    EXPECT_TRUE(TestSupport::MatchesGolden("gui/dialog-over-study", picture()));
}

// An answer the player can pick (the tower is closed, so the cellar's is the second button): the
// elder's reply, then the dialog closes with its scene, its level is won, and the map starts the
// first level of the answer's group at once, never a room already won.
TEST_F(CampaignDialogSceneTest, TheRiverLeadsOnToTheSunrise)
{
    answer(0, "d1-0");
    ASSERT_TRUE(step_until_top<tovak::orvane::ScenarioActionScreen>());
    expect_started(3);
    EXPECT_EQ(game_screens(), 0) << "the scene went with the dialog";
}

TEST_F(CampaignDialogSceneTest, TheCellarLeadsOnToTheAttic)
{
    answer(1, "d1-2");
    ASSERT_TRUE(step_until_playing());
    expect_started(2);
    EXPECT_EQ(game_screens(), 1) << "the scene went with the dialog";
    EXPECT_EQ(desktop().level_info().name(), "data/logic/levels/chapter1/level7");
}

} // namespace
} // namespace gametest
