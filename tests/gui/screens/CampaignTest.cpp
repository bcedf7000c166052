// The campaign map: the group shown, its buttons, the texts, the first plane, the back button and
// the end of the campaign; then the level action sequence over a fixture campaign.
#include "Core/PlaySession.h"
#include "gui/field/GameDesktop.h"
#include "gui/field/LevelInfo.h"
#include "gui/screens/AnswerScreens.h"
#include "gui/screens/BestResultsScreen.h"
#include "gui/screens/ComicsScreen.h"
#include "gui/screens/GameScreen.h"
#include "gui/screens/MainMenuScreen.h"
#include "gui/screens/QuestDialogScreen.h"
#include "gui/screens/ScenarioActionScreen.h"
#include "platform/Trace.h"
#include "tests/Core/LogCapture.h"
#include "tests/gui/screens/CampaignFixture.h"
#include "tests/platform/ScratchFolder.h"

#include <sstream>

namespace gametest {
namespace {

using namespace tovak::brakken::gui;
using tovak::brakken::core::LevelID;

// Two chapters: chapter 0 with one group of two game levels; chapter 1 with three groups.
std::string two_chapters()
{
    std::string text = "<chapter0 background=\"chapter1\"><group0 num_tips=\"3\" num_fouls=\"4\">";
    text += level_xml(0, "level1", game_xml(0, "l1"));
    text += level_xml(1, "level2", game_xml(0, "l2"));
    text += "</group0></chapter0>\n<chapter1 background=\"chapter2\">";
    for (int g = 0; g < 3; ++g)
        text += "<group" + std::to_string(g) + " num_tips=\"" + std::to_string(g + 5) + "\" num_fouls=\"1\">"
            + level_xml(0, "level1", game_xml(0, "a")) + level_xml(1, "level2", game_xml(0, "b")) + "</group"
            + std::to_string(g) + ">";
    return text + "</chapter1>\n";
}

TEST_F(CampaignTest, TheMapShowsAButtonPerLevelLeftAndAClickPlaysTheLevel)
{
    campaign(two_chapters());
    open_campaign();
    EXPECT_EQ(map().chapter(), 0);
    EXPECT_EQ(map().group(), 0);
    EXPECT_EQ(button_ids(), (std::vector<std::string>{"level1", "level2"}));
    EXPECT_EQ(player().current().tips, 3);
    EXPECT_EQ(player().current().fouls, 4);
    // The second button under the cursor: its highlighted picture and its level's name.
    move(330, 230);
    step(2);
    EXPECT_TRUE(TestSupport::MatchesGolden("game/campaign-map", picture()));

    // The level's file does not exist: the game screen leaves it with an error line naming the
    // file, and the level keeps its button.
    coretest::LogCapture log;
    click(330, 230);
    ASSERT_TRUE(step_until([this] { return top() == &map() && screens().queue_empty(); }));
    step(3);
    EXPECT_TRUE(log.contains("Could not start the level data/logic/levels/l2")) << log.text();
    EXPECT_FALSE(passed(0, 0, 1));
    EXPECT_EQ(button_ids(), (std::vector<std::string>{"level1", "level2"}));
    EXPECT_EQ(player().current().level, LevelID(0, 0, -1));
    EXPECT_FALSE(map().current_level());
}

// A level made of a dialog only, passed on its click with the dialogs skipped.
std::string dialog_level(int n, const std::string& button)
{
    return level_xml(n, button, action_xml(0, "type=\"dialog\" id=\"d0\""));
}

TEST_F(CampaignTest, APlayedLevelLosesItsButton)
{
    std::string text = "<chapter0 background=\"chapter1\"><group0 num_tips=\"3\" num_fouls=\"4\">";
    campaign(text + dialog_level(0, "level1") + dialog_level(1, "level2") + "</group0></chapter0>\n");
    open_campaign({{"debug/@skip_dialogs", "true"}});
    click(330, 230);
    step(3);
    EXPECT_TRUE(passed(0, 0, 1));
    EXPECT_FALSE(passed(0, 0, 0));
    EXPECT_EQ(button_ids(), (std::vector<std::string>{"level1"}));
    EXPECT_EQ(player().current().level, LevelID(0, 0, -1));
}

// The trace turned on for a test's life.
struct TraceOn {
    explicit TraceOn(const std::string& folder) { platform::SetTraceFolder(folder, false); }
    ~TraceOn() { platform::SetTraceFolder(""); }
};

// The centre the trace's last "level button N at X Y" line gives; (-1, -1) when there is none.
tovak::ui::Point traced_medallion(const std::string& trace, int index)
{
    const std::string head = " level button " + std::to_string(index) + " at ";
    const size_t at = trace.rfind(head);
    tovak::ui::Point centre{-1, -1};
    if (at != std::string::npos)
        std::istringstream(trace.substr(at + head.size())) >> centre.x >> centre.y;
    return centre;
}

// The tools that time the game click a medallion where the trace says it stands.
TEST_F(CampaignTest, TheTraceTellsWhereEachMedallionStandsAndAClickThereHitsIt)
{
    const platform::test::ScratchFolder folder;
    const TraceOn tracing(folder.Path());
    std::string text = "<chapter0 background=\"chapter1\"><group0 num_tips=\"3\" num_fouls=\"4\">";
    campaign(text + dialog_level(0, "level1") + dialog_level(1, "level2") + "</group0></chapter0>\n");
    open_campaign({{"debug/@skip_dialogs", "true"}});
    const std::string opened = read(folder / "trace.txt");
    const tovak::ui::Point first = traced_medallion(opened, 0), second = traced_medallion(opened, 1);
    EXPECT_TRUE(map().level_buttons()[0]->hit_test(first)) << opened;
    ASSERT_TRUE(map().level_buttons()[1]->hit_test(second)) << opened;
    EXPECT_FALSE(map().level_buttons()[0]->hit_test(second));

    click(second.x, second.y);
    step(3);
    EXPECT_TRUE(passed(0, 0, 1));
    // The map's buttons made again: the played level's medallion is gone from the trace too.
    const std::string after = read(folder / "trace.txt").substr(opened.size());
    EXPECT_EQ(traced_medallion(after, 0), first) << after;
    EXPECT_EQ(traced_medallion(after, 1), (tovak::ui::Point{-1, -1})) << after;
}

TEST_F(CampaignTest, CheatingPassesTheChaptersAndGroupsBeforeTheStartAndOpensThere)
{
    campaign(two_chapters());
    open_campaign(
        {{"debug/@cheating", "true"}, {"debug/@start_chapter_index", "1"}, {"debug/@start_group_index", "2"}});
    EXPECT_TRUE(passed(0, 0, 0));
    EXPECT_TRUE(passed(0, 0, 1));
    EXPECT_TRUE(passed(1, 1, 1));
    EXPECT_FALSE(passed(1, 2, 0));
    EXPECT_EQ(player().level_value(LevelID(1, 0, 0)), 0.0f);
    EXPECT_EQ(map().chapter(), 1);
    EXPECT_EQ(map().group(), 2);
    EXPECT_EQ(player().current().tips, 7);
}

TEST_F(CampaignTest, AGroupPassedOrWithoutItsChoicesIsSkipped)
{
    std::string text = "<chapter0 background=\"chapter1\">";
    text += "<group0 num_tips=\"1\" num_fouls=\"1\">" + dialog_level(0, "level1") + "</group0>";
    text += "<group1 num_tips=\"2\" num_fouls=\"1\" choice0=\"d1-2\">" + dialog_level(0, "level1") + "</group1>";
    text += "<group2 num_tips=\"3\" num_fouls=\"1\">" + dialog_level(0, "level2") + "</group2>";
    campaign(text + "</chapter0>\n");
    open_campaign({{"debug/@skip_dialogs", "true"}});
    click(130, 230);
    step(3);
    EXPECT_EQ(map().group(), 2);
    EXPECT_EQ(button_ids(), (std::vector<std::string>{"level2"}));
}

TEST_F(CampaignTest, TheFirstPlaneStaysOnChapterZeroAndFadesInTwoSecondsElsewhere)
{
    campaign(two_chapters());
    open_campaign();
    step(100);
    EXPECT_EQ(map().first_plane_alpha(), 255.0f);
    key(platform::VK_ESCAPE);
    ASSERT_TRUE(step_until_top<MainMenuScreen>());

    const auto passed_with
        = boost::shared_ptr<tovak::brakken::core::LevelResultI>(new tovak::brakken::core::PlayResult(3));
    player().set_level_result(LevelID(0, 0, 0), passed_with);
    player().set_level_result(LevelID(0, 0, 1), passed_with);
    const boost::shared_ptr<CampaignScreen> screen = controller().campaign_screen(false);
    controller().push_screen(screen);
    ASSERT_TRUE(step_until([&] { return screen->first_plane_alpha() < 255.0f; }));
    EXPECT_EQ(screen->chapter(), 1);
    // Frames of 33 ms: 255 - 60 x 0.033 x 127.5 leaves 2.55, one more frame nothing.
    step(59);
    EXPECT_EQ(static_cast<int>(screen->first_plane_alpha()), 2);
    step();
    EXPECT_EQ(screen->first_plane_alpha(), 0.0f);
}

TEST_F(CampaignTest, TheFirstOfTwoButtonsUnderTheCursorNamesTheLevelAndEscapePops)
{
    std::string text = "<chapter0 background=\"chapter1\"><group0 num_tips=\"1\" num_fouls=\"1\">";
    text += level_xml(0, "level1", game_xml(0, "a")) + level_xml(1, "level3", game_xml(0, "b"));
    campaign(text + "</group0></chapter0>\n");
    open_campaign();
    move(10, 10);
    step();
    EXPECT_EQ(map().chosen_level_text().text(), L"");
    move(140, 230); // over level1 (100..160) and level3 (120..180)
    step(2);
    EXPECT_EQ(map().chosen_level_text().text(), L"The attic");
    key(platform::VK_ESCAPE);
    step(2);
    EXPECT_NE(top_as<MainMenuScreen>(), nullptr);
}

TEST_F(CampaignTest, ALevelWithoutAButtonPathStillGetsAButton)
{
    std::string text = "<chapter0 background=\"chapter1\"><group0 num_tips=\"1\" num_fouls=\"1\">";
    campaign(text + level_xml(0, "l9", game_xml(0, "a")) + "</group0></chapter0>\n");
    open_campaign();
    ASSERT_EQ(button_ids(), (std::vector<std::string>{"l9"}));
    EXPECT_EQ(map().level_buttons()[0]->position(), (tovak::math::Point2<int>{0, 0}));
    EXPECT_EQ(map().level_button_skin_path(0, "level2"), "menu/campaign/level-button/chapter0/button1");
}

TEST_F(CampaignTest, TheCampaignsEndStoresTheTimeResetsTheProgressAndLeavesTheMap)
{
    std::string text = "<chapter0 background=\"chapter1\"><group0 num_tips=\"1\" num_fouls=\"1\">";
    campaign(text + dialog_level(0, "level1") + "</group0></chapter0>\n");
    open_campaign({{"debug/@skip_dialogs", "true"}});
    player().current().time = 125.7f;
    const size_t rows = controller().session().best_results(100).size();
    click(130, 230);
    // The map leaves and the best results show the new row over the menu.
    ASSERT_TRUE(step_until_top<BestResultsScreen>());
    const std::vector<tovak::brakken::core::ResultEntry> results = controller().session().best_results(100);
    ASSERT_EQ(results.size(), rows + 1);
    bool found = false;
    for (const auto& row : results)
        if (auto* result = dynamic_cast<tovak::brakken::core::PlayResult*>(row.result.get()))
            found = found || (row.name == "Ann" && result->value() == 125);
    EXPECT_TRUE(found);
    EXPECT_FALSE(passed(0, 0, 0));
    EXPECT_EQ(player().current().time, 0.0f);
}

TEST_F(CampaignTest, AnEmptyCampaignEndsAtOnce)
{
    campaign("");
    press_play({}, false);
    step(5);
    // No map: the campaign's end shows the best results over the menu.
    EXPECT_NE(top_as<BestResultsScreen>(), nullptr);
    EXPECT_TRUE(screens().queue_empty());
}

TEST_F(CampaignTest, AResumeAddressTheCampaignLacksIsNoLevel)
{
    campaign(two_chapters());
    open_campaign();
    key(platform::VK_ESCAPE);
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    player().current().level = LevelID(7, 3, 9);
    player().set_group_level_value(LevelID(7, 3, 9), 2);
    const boost::shared_ptr<CampaignScreen> screen = controller().campaign_screen(true);
    controller().push_screen(screen);
    step(5);
    EXPECT_EQ(top(), screen.get());
    EXPECT_FALSE(screen->current_level());
    EXPECT_EQ(screen->chapter(), 0);
    EXPECT_EQ(screen->level_buttons().size(), 2u);
}

} // namespace
} // namespace gametest

namespace gametest {
namespace {

using namespace tovak::brakken::gui;

// The sample campaign as a new player meets it: the map with a medallion for every room of the
// first group and for the tinker's bench.
TEST_F(CampaignTest, TheSampleCampaignOpensOnItsMapWithItsRooms)
{
    // BRAKKEN_SAMPLE_SHOTS names a folder for the screens' pictures, to look at.
    use_sample_data();
    reach_menu_as_new_player();
    click(400, 286);
    // A new player is told the opening story first; it is cut short here.
    ASSERT_TRUE(step_until_top<ComicsScreen>());
    top_as<ComicsScreen>()->finish();
    ASSERT_TRUE(step_until_top<CampaignScreen>());
    step(60);
    EXPECT_EQ(
        button_ids(), (std::vector<std::string>{"level1", "level2", "level3", "level4", "level5", "level6", "level9"}));
    keep("map");
}

// Past the elder's hut, whose first answer led along the river: the sunrise's scenario page, then
// the attic by night.
TEST_F(CampaignTest, TheSampleCampaignsRiverLeadsThroughTheSunriseToTheAttic)
{
    use_sample_data();
    reach_menu_as_new_player();
    win_sample_groups(3, "d1-0");
    click(400, 286);
    ASSERT_TRUE(step_until_top<ComicsScreen>());
    top_as<ComicsScreen>()->finish();
    ASSERT_TRUE(step_until_top<CampaignScreen>());
    step(60);
    ASSERT_EQ(button_ids(), (std::vector<std::string>{"level8"}));
    click_button(0);
    ASSERT_TRUE(step_until_top<tovak::orvane::ScenarioActionScreen>());
    step(20);
    keep("scenario");
    click(720, 565);
    // The attic is loaded on the loading screen's worker: wait for it by the clock, not by frames.
    ASSERT_TRUE(step_until_within([this] { return ready_on_top<GameScreen>(); }));
    EXPECT_EQ(top_as<GameScreen>()->desktop().level_info().name(), "data/logic/levels/chapter1/level7");
    EXPECT_EQ(map().action_index(), 1u);
}

// The last level's end: the story's closing page, then the best results.
TEST_F(CampaignTest, TheSampleCampaignEndsOnItsClosingPageBeforeTheBestResults)
{
    use_sample_data();
    reach_menu_as_new_player();
    win_sample_groups(2, "d1-2");
    // The attic and the sunrise are behind; the level goes on at its last action.
    player().set_group_level_value(LevelID(0, 2, 0), 2);
    click(400, 286);
    ASSERT_TRUE(step_until_top<ComicsScreen>());
    top_as<ComicsScreen>()->finish();
    ASSERT_TRUE(step_until_top<CampaignScreen>());
    step(60);
    ASSERT_EQ(button_ids(), (std::vector<std::string>{"level11"}));
    click_button(0);
    ASSERT_TRUE(step_until_top<ComicsScreen>());
    step(40);
    EXPECT_EQ(top_as<ComicsScreen>()->fragment_count(), 3u);
    EXPECT_EQ(top_as<ComicsScreen>()->text().text().rfind(L"One by one the lamps", 0), 0u);
    keep("closing");
    top_as<ComicsScreen>()->finish();
    ASSERT_TRUE(step_until_top<BestResultsScreen>());
}

} // namespace
} // namespace gametest
