// The level action sequence over a fixture campaign, and the quest dialog and scenario screens
// over the fixture dialogs.
#include "Core/PlaySession.h"
#include "gui/screens/GameScreen.h"
#include "gui/screens/MainMenuScreen.h"
#include "gui/screens/QuestDialogScreen.h"
#include "gui/screens/ScenarioActionScreen.h"
#include "library/ui/Quests.h"
#include "library/ui/gui/ImagePushButton.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "tests/Core/LogCapture.h"
#include "tests/gui/screens/CampaignFixture.h"

namespace gametest {
namespace {

using namespace tovak::brakken::gui;
using tovak::brakken::core::LevelID;
using tovak::orvane::QuestDialogScreen;
using tovak::orvane::ScenarioActionScreen;

// Each top-level tag is a dialog id that the levels and the screens below look up. The `lucky`
// condition does not hold in these tests, so East in d1 and Never in closed get no button. An
// answer reports its dialog's id and its position among the written answers, inactive ones
// counted: South is "d1-2" although it is the second button shown. Adding or moving an answer
// therefore changes the choices the tests and the `choice0` attributes expect.
const char* const kDialogs = R"(
<one><dialog><phrase talker="elder" text="Only this" /></dialog></one>
<three><dialog>
  <phrase talker="elder" text="First" /><phrase talker="hero" text="Second" /><phrase talker="elder" text="Third" />
</dialog></three>
<d1><dialog><question talker="elder" text="Which way?">
  <answer text="North" />
  <answer text="East"><active_if><lucky /></active_if></answer>
  <answer text="South" />
</question></dialog></d1>
<nested><dialog><question talker="elder" text="Tell more?">
  <answer text="Yes"><dialog><question talker="hero" text="Really?"><answer text="No" /></question></dialog></answer>
  <answer text="Enough" />
</question></dialog></nested>
<closed><dialog><question talker="elder" text="Locked"><answer text="Never"><active_if><lucky /></active_if></answer></question></dialog></closed>
<empty><dialog /></empty>
<s1><dialog><phrase talker="elder" text="Dawn over the valley" /></dialog></s1>
<s2><dialog><question talker="elder" text="Asked first"><answer text="A" /></question></dialog></s2>
<faceless><dialog>
  <phrase talker="stranger" text="Who speaks?" />
  <question talker="stranger" text="Go on?"><answer text="Yes" /></question>
</dialog></faceless>
)";

// The id names a dialog from kDialogs, whose phrase becomes the scenario's text; n is the action's
// place in its level, counted from 0.
std::string scenario(int n, const std::string& id)
{
    return action_xml(n, "type=\"scenario_action\" id=\"" + id + "\" image=\"data/gui/scenario/sunrise\"");
}
// `more` is put in as raw attribute text, so it must come with its own names and quotes, such as
// need_for_open_0="0".
std::string dialog(int n, const std::string& id, const std::string& more = "")
{
    return action_xml(n, "type=\"dialog\" id=\"" + id + "\" " + more);
}

class LevelActionsTest : public CampaignTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first because the dialogs are handed to it; the campaign
        // itself is left to the tests, as some of them write their own.
        CampaignTest::SetUp();
        dialogs(kDialogs);
    }
    // Group 0: dialogs only; scenario, game, scenario, game; game; a dialog needing levels 0 and 2.
    // Group 1, opened by the answer "d1-2": one game level.
    void fixture_campaign()
    {
        std::string text = "<chapter0 background=\"chapter1\"><group0 num_tips=\"3\" num_fouls=\"4\">";
        text += level_xml(0, "level1", dialog(0, "one") + dialog(1, "three"));
        text += level_xml(1, "level2", scenario(0, "s1") + game_xml(1, "a") + scenario(2, "s1") + game_xml(3, "b"));
        text += level_xml(2, "level3", game_xml(0, "c"));
        // The needs are level numbers within the group, not button names: 0 and 2 stand for level1
        // and level3.
        text += level_xml(3, "level4", dialog(0, "one", "need_for_open_0=\"0\" need_for_open_1=\"2\""));
        // Group 1 opens by the player holding the name "d1-2", which has to match what the third
        // answer of d1 reports.
        text += "</group0><group1 num_tips=\"1\" num_fouls=\"1\" choice0=\"d1-2\">";
        text += level_xml(0, "level1", scenario(0, "s1"));
        campaign(text + "</group1></chapter0>\n");
    }
    // Writes a result straight into the player's record for a level of chapter 0, group 0, so a
    // test can meet a need without playing; none of the level's actions run.
    void pass(int level)
    {
        player().set_level_result(LevelID(0, 0, level),
            boost::shared_ptr<tovak::brakken::core::LevelResultI>(new tovak::brakken::core::PlayResult(5)));
    }

    // Shows a screen over the map outside any level and steps until it is on top. The raw pointer
    // is good only while the screen is kept, so a test stops using it, and the pages it got from
    // it, once the dialog is closed.
    template <class Screen>
    Screen* pushed(const boost::shared_ptr<Screen>& screen)
    {
        controller().push_modal_screen(screen);
        step_until_top<Screen>();
        return screen.get();
    }
    // The id must name an installed dialog, as the result is dereferenced. The callback holds the
    // bare `choices` pointer, so the vector has to outlive the screen; answers from several
    // dialogs may gather in one vector.
    boost::shared_ptr<QuestDialogScreen> dialog_screen(const std::string& id, std::vector<std::string>* choices)
    {
        tovak::ui::quests::SubQuest* sub = CampaignScreen::quest()->find_sub_quest(id);
        return boost::shared_ptr<QuestDialogScreen>(
            new QuestDialogScreen(screens(), *sub, tovak::ui::quests::default_quests_events(),
                [choices](const std::string& choice) { choices->push_back(choice); }));
    }
    // Clicks five pixels inside the top left corner, as the mouse would, so a covered or disabled
    // button does not react as it would to a direct call. The control is read only before the
    // click, since the click may replace it, as a nested dialog does with its parent's buttons.
    void press(const tovak::ui::Control& control)
    {
        const tovak::math::Point2<int> at = control.absolute_position();
        click(at.x + 5, at.y + 5);
        step(2);
    }
    // Counts through the whole stack and not just the top, because a dialog's scene lies beneath
    // the dialog.
    int kept_game_screens() const
    {
        int count = 0;
        for (const auto& screen : controller().kept_screens())
            count += dynamic_cast<GameScreen*>(screen.get()) != nullptr ? 1 : 0;
        return count;
    }
    void close_dialog_then_scenario(const std::string& attributes, int scenes);
};

// Both actions of level1 are dialogs, so with dialogs skipped nothing is left to play and the
// click alone has to pass the level.
TEST_F(LevelActionsTest, SkippedDialogsCompleteADialogsOnlyLevelOnItsClick)
{
    fixture_campaign();
    open_campaign({{"debug/@skip_dialogs", "true"}});
    click(105, 205);
    step(3);
    EXPECT_TRUE(passed(0, 0, 0));
    EXPECT_EQ(player().level_value(LevelID(0, 0, 0)), 0.0f);
    // A passed level loses its button. level4 keeps its own although level 2 is still open,
    // because the need belongs to its dialog and not to the button.
    EXPECT_EQ(button_ids(), (std::vector<std::string>{"level2", "level3", "level4"}));
}

TEST_F(LevelActionsTest, ALevelResumesAtItsReachedActionOnlyInItsOwnGroup)
{
    fixture_campaign();
    open_campaign();
    // Action 2 of level2 is its second scenario (scenario 0, game 1, scenario 2, game 3), so
    // resuming there brings up a scenario screen and no game.
    player().set_group_level_value(LevelID(0, 0, 1), 2);
    map().start_level(1);
    EXPECT_EQ(map().action_index(), 2u);
    ASSERT_TRUE(step_until_top<ScenarioActionScreen>());
    // Leaving keeps the reached action.
    map().on_leave_level(false);
    EXPECT_FALSE(map().current_level());
    EXPECT_EQ(player().group_level_value(LevelID(0, 0, 1)), 2);
    // Level -1 means the player is in the group but in no level.
    EXPECT_EQ(player().current().level, LevelID(0, 0, -1));

    // The same level number is now recorded for group 1. It takes the place of the value kept for
    // group 0, so starting level 1 here begins at action 0 and not at 2.
    player().set_group_level_value(LevelID(0, 1, 1), 2);
    map().start_level(1);
    EXPECT_EQ(map().action_index(), 0u);
}

// The dialog needs levels 0 and 2. With only 0 passed, starting the level leaves the map on top at
// action 0; once 2 is passed as well, the same call opens the dialog.
TEST_F(LevelActionsTest, ADialogWaitsForTheLevelsItNeeds)
{
    fixture_campaign();
    open_campaign();
    pass(0);
    map().start_level(3);
    step(3);
    EXPECT_EQ(top(), &map());
    EXPECT_EQ(map().action_index(), 0u);
    pass(2);
    map().start_level(3);
    EXPECT_TRUE(step_until_top<QuestDialogScreen>());
}

TEST_F(LevelActionsTest, AFailedMissionRestoresTheGroupAsItBegan)
{
    fixture_campaign();
    open_campaign();
    // `current` is a reference and shows the live record after the restart, while `start` is a
    // copy taken before anything changes.
    auto& current = player().current();
    const auto start = player().group_start();
    pass(0);
    pass(2);
    // Every value is moved away from its start, so a field the restart forgets would show.
    current.time = 99.0f;
    current.tips = 0;
    current.fouls = 1;
    current.items.resize(start.items.size() + 2);
    player().set_group_level_value(LevelID(0, 0, 1), 3);
    map().restart_group();
    EXPECT_FALSE(passed(0, 0, 0));
    EXPECT_FALSE(passed(0, 0, 2));
    EXPECT_EQ(player().group_level_value(LevelID(0, 0, 1)), 0);
    EXPECT_EQ(current.time, start.time);
    // Tips and fouls come back to the group's num_tips and num_fouls, 3 and 4.
    EXPECT_EQ(current.tips, 3);
    EXPECT_EQ(current.fouls, 4);
    EXPECT_EQ(current.items, start.items);
    EXPECT_EQ(current.level, LevelID(0, 0, -1));
}

TEST_F(LevelActionsTest, TheThirdAnswerOfD1RecordsItsChoiceAndOpensTheNextGroup)
{
    std::string text = "<chapter0 background=\"chapter1\"><group0 num_tips=\"3\" num_fouls=\"4\">";
    text += level_xml(0, "level1", dialog(0, "d1"));
    text += "</group0><group1 num_tips=\"1\" num_fouls=\"1\" choice0=\"d1-2\">";
    text += level_xml(0, "level1", scenario(0, "s1"));
    campaign(text + "</group1></chapter0>\n");
    open_campaign();
    click(130, 230);
    ASSERT_TRUE(step_until_top<QuestDialogScreen>());
    const auto& page = top_as<QuestDialogScreen>()->root_page();
    // North and South only: button 1 is answer 2, which is why the recorded name ends in 2.
    ASSERT_EQ(page.buttons().size(), 2u);
    press(*page.buttons()[1]);
    EXPECT_TRUE(player().has_name("d1-2"));
    EXPECT_TRUE(passed(0, 0, 0));
    // The map, active again, starts the first level of the group the answer opened.
    ASSERT_TRUE(step_until_top<ScenarioActionScreen>());
    EXPECT_EQ(map().group(), 1);
    EXPECT_EQ(*map().current_level(), LevelID(0, 1, 0));
}

// The scene behind a dialog is a game screen under it; closing the dialog takes it away and the
// level goes on.
void LevelActionsTest::close_dialog_then_scenario(const std::string& attributes, int scenes)
{
    // The dialog is action 0 and the scenario action 1, so reaching index 1 shows that the level
    // went on past the closed dialog.
    std::string text = "<chapter0 background=\"chapter1\"><group0 num_tips=\"3\" num_fouls=\"4\">";
    text += level_xml(0, "level1", dialog(0, "one", attributes) + scenario(1, "s1"));
    campaign(text + "</group0></chapter0>\n");
    open_campaign();
    map().start_level(0);
    ASSERT_TRUE(step_until_top<QuestDialogScreen>());
    // The extra frames give the scene time to load or fail; the dialog must still be on top after
    // that.
    step(3);
    ASSERT_NE(top_as<QuestDialogScreen>(), nullptr);
    EXPECT_EQ(kept_game_screens(), scenes);
    press(*top_as<QuestDialogScreen>()->root_page().buttons()[0]);
    ASSERT_TRUE(step_until_top<ScenarioActionScreen>());
    step(2);
    EXPECT_EQ(map().action_index(), 1u);
    // Whether or not there was a scene, no game screen may stay behind under the scenario.
    EXPECT_EQ(kept_game_screens(), 0);
}

// A scene that cannot be read stays, empty, under the dialog (a pop would take the dialog).
TEST_F(LevelActionsTest, ADialogOverASceneThatCannotBeReadStillCloses)
{
    // Capturing starts before the level does, since the message is written while the scene is
    // being opened.
    coretest::LogCapture log;
    close_dialog_then_scenario("background_level=\"missing\"", 1);
    EXPECT_TRUE(log.contains("Could not start the level data/logic/levels/dialogs/missing")) << log.text();
}

// A dialog that names no scene stands over the map.
TEST_F(LevelActionsTest, ADialogWithoutASceneStandsOverTheMap) { close_dialog_then_scenario("", 0); }

TEST_F(LevelActionsTest, DialogPagesButtonsAndAnswers)
{
    fixture_campaign();
    open_campaign();
    std::vector<std::string> choices;

    // One phrase: no paging, OK at once.
    QuestDialogScreen* one = pushed(dialog_screen("one", &choices));
    EXPECT_FALSE(one->root_page().next_button().is_visible());
    EXPECT_FALSE(one->root_page().previous_button().is_visible());
    ASSERT_EQ(one->root_page().buttons().size(), 1u);
    EXPECT_TRUE(one->root_page().buttons()[0]->is_visible());
    press(*one->root_page().buttons()[0]);
    ASSERT_TRUE(step_until_top<CampaignScreen>());

    // Three phrases: previous off on the first, next off on the last, OK only there.
    QuestDialogScreen* three = pushed(dialog_screen("three", &choices));
    const auto& page = three->root_page();
    EXPECT_FALSE(page.previous_button().is_enabled());
    EXPECT_TRUE(page.next_button().is_enabled());
    EXPECT_FALSE(page.buttons()[0]->is_visible());
    press(page.next_button());
    press(page.next_button());
    // Pages count from 0, so two presses from the first phrase lead to index 2, the last of three.
    EXPECT_EQ(page.index(), 2);
    EXPECT_FALSE(page.next_button().is_enabled());
    EXPECT_TRUE(page.previous_button().is_enabled());
    EXPECT_TRUE(page.buttons()[0]->is_visible());
    press(*page.buttons()[0]);
    ASSERT_TRUE(step_until_top<CampaignScreen>());

    // An inactive second answer: two buttons, one step apart; the second answers position 2.
    QuestDialogScreen* d1 = pushed(dialog_screen("d1", &choices));
    const auto& question = d1->root_page();
    ASSERT_EQ(question.buttons().size(), 2u);
    EXPECT_EQ(question.buttons()[0]->position(), (tovak::math::Point2<int>{100, 300}));
    // The buttons are 40 pixels apart, so the inactive East leaves no gap between North and South.
    EXPECT_EQ(question.buttons()[1]->position(), (tovak::math::Point2<int>{100, 340}));
    EXPECT_TRUE(TestSupport::MatchesGolden("game/quest-question", picture()));
    press(*question.buttons()[1]);
    // The vector is shared with the two dialogs before, so this equality also shows that closing a
    // dialog of phrases reports no choice.
    EXPECT_EQ(choices, (std::vector<std::string>{"d1-2"}));
    ASSERT_TRUE(step_until_top<CampaignScreen>());

    // A nested dialog hides its parent and gives it back with fresh buttons.
    QuestDialogScreen* nested = pushed(dialog_screen("nested", &choices));
    const auto& parent = nested->root_page();
    // Kept only to compare addresses later; the button itself may be gone by then.
    const auto* first_yes = parent.buttons()[0].get();
    press(*parent.buttons()[0]);
    EXPECT_TRUE(parent.is_hidden());
    EXPECT_FALSE(parent.text().is_visible());
    ASSERT_NE(parent.child(), nullptr);
    EXPECT_EQ(&nested->shown_page(), parent.child());
    press(*parent.child()->buttons()[0]);
    EXPECT_EQ(&nested->shown_page(), &parent);
    EXPECT_TRUE(parent.text().is_visible());
    ASSERT_EQ(parent.buttons().size(), 2u);
    EXPECT_NE(parent.buttons()[0].get(), first_yes);
    EXPECT_TRUE(parent.buttons()[0]->is_visible());
    // Answering the inner question closes the child page alone, and the screen stays for the
    // parent's question.
    EXPECT_EQ(top(), nested);
    // After both presses the last choice reported is the outer Yes, answer 0 of nested, and not
    // the inner No.
    EXPECT_EQ(choices.back(), "nested-0");
}

// "empty" has neither phrase nor question, and "closed" has a question without an active answer.
// Each still needs one button, or the player could not leave the modal screen.
TEST_F(LevelActionsTest, APageWithoutAWayOnOffersOk)
{
    fixture_campaign();
    open_campaign();
    std::vector<std::string> choices;
    for (const char* id : {"empty", "closed"}) {
        QuestDialogScreen* shown = pushed(dialog_screen(id, &choices));
        ASSERT_EQ(shown->root_page().buttons().size(), 1u) << id;
        press(*shown->root_page().buttons()[0]);
        EXPECT_TRUE(step_until_top<CampaignScreen>()) << id;
    }
}

// Pictures the data lacks are named in the log and left out: the level's button still leads
// through the dialog and the scenario to the level's end.
TEST_F(LevelActionsTest, ATalkerOrScenarioPictureThatIsMissingIsLeftOutAndTheLevelGoesOn)
{
    std::string text = "<chapter0 background=\"chapter1\"><group0 num_tips=\"3\" num_fouls=\"4\">";
    text += level_xml(0, "level1",
        dialog(0, "faceless")
            + action_xml(1, "type=\"scenario_action\" id=\"s1\" image=\"data/gui/scenario/missing\""));
    // The second level stays unpassed, so the end of level1 does not complete the group.
    text += level_xml(1, "level2", scenario(0, "s1"));
    campaign(text + "</group0></chapter0>\n");
    open_campaign();
    coretest::LogCapture log;
    map().start_level(0);
    ASSERT_TRUE(step_until_top<QuestDialogScreen>());
    const auto& page = top_as<QuestDialogScreen>()->root_page();
    EXPECT_EQ(page.text().text(), L"Who speaks?");
    EXPECT_EQ(page.talker().image(), nullptr);
    EXPECT_TRUE(log.contains("Can not get resource: root/quests/talkers/stranger")) << log.text();
    // The missing talker must not stop the paging: Next leads from the phrase to the question,
    // whose single answer then ends the dialog.
    press(page.next_button());
    EXPECT_EQ(page.text().text(), L"Go on?");
    ASSERT_EQ(page.buttons().size(), 1u);
    press(*page.buttons()[0]);

    ASSERT_TRUE(step_until_top<ScenarioActionScreen>());
    const auto& scene = top_as<ScenarioActionScreen>()->page();
    EXPECT_EQ(scene.text().text(), L"Dawn over the valley");
    EXPECT_EQ(scene.picture().image(), nullptr);
    EXPECT_TRUE(log.contains("Can not load image: data/gui/scenario/missing")) << log.text();
    press(scene.next_button());
    // The scenario is the level's last action, so leaving it passes the level; that may take some
    // frames, hence the wait.
    EXPECT_TRUE(step_until([&] { return passed(0, 0, 0); }));
}

TEST_F(LevelActionsTest, TheScenarioShowsItsPictureAndTextAndAQuestionFirstShowsOnlyNext)
{
    fixture_campaign();
    open_campaign();
    tovak::ui::quests::Quest* q = CampaignScreen::quest();
    ScenarioActionScreen* s1 = pushed(boost::shared_ptr<ScenarioActionScreen>(new ScenarioActionScreen(
        screens(), *q->find_sub_quest("s1"), tovak::ui::quests::default_quests_events(), "data/gui/scenario/sunrise")));
    EXPECT_EQ(s1->page().text().text(), L"Dawn over the valley");
    EXPECT_TRUE(TestSupport::MatchesGolden("game/scenario-page", picture()));
    press(s1->page().next_button());
    ASSERT_TRUE(step_until_top<CampaignScreen>());

    ScenarioActionScreen* s2 = pushed(boost::shared_ptr<ScenarioActionScreen>(new ScenarioActionScreen(
        screens(), *q->find_sub_quest("s2"), tovak::ui::quests::default_quests_events(), "data/gui/scenario/sunrise")));
    EXPECT_TRUE(s2->page().next_button().is_visible());
    // s2 opens with a question, which this screen does not show: its text stays empty and the
    // picture is left out, although the path is the same one s1 shows.
    EXPECT_EQ(s2->page().text().text(), L"");
    EXPECT_EQ(s2->page().picture().image(), nullptr);
}

} // namespace
} // namespace gametest
