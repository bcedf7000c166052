/*
 * Checks how core::Campaign turns campaign.xml into chapters, groups, levels and actions. The
 * folder comes from the application's "levels/@dir" setting, which the fixture points at a test
 * folder. Constructing a Campaign does the reading and raises the errors, so a test writes its
 * file first and constructs afterwards. The cases cover where numbered lists stop, what each kind
 * of action holds, which faults raise and with what text, and the bounds of the index calls.
 */
#include "Core/Campaign.h"

#include "library/ui/Config.h"
#include "tests/Core/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace core = tovak::brakken::core;
using core::LevelActionDescriptor;
using tovak::brakken::test::TestFolder;
using tovak::brakken::test::write_file;

namespace {

// googletest makes a new fixture for each test, so each has its own TestFolder object. The setting
// is shared by the whole program, though, which is why SetUp and TearDown both write it.
struct CampaignFixture : ::testing::Test {
    TestFolder folder;
    void SetUp() override { tovak::ui::app_config().set_value<std::string>("levels/@dir", folder.str()); }
    // Puts back a fixed text, not the value found in SetUp; without this, later tests would still
    // point at this test's folder.
    void TearDown() override { tovak::ui::app_config().set_value<std::string>("levels/@dir", "data/logic/levels"); }
    // Adds the root element, so the tests spell out chapters only. The loops call it again for
    // each case before they construct the next Campaign.
    void write(const std::string& body) { write_file(folder / "campaign.xml", "<campaign>" + body + "</campaign>"); }
};

TEST_F(CampaignFixture, ListsEndAtTheFirstMissingIndex)
{
    struct Case {
        const char* what;
        std::string xml;
        uint32_t chapters;
        uint32_t groups; // of chapter 0
        uint32_t levels; // of group 0
        size_t choices; // of group 0
    };
    // Each list is numbered from 0 and stops at the first entry that is absent or lacks a required
    // attribute. Chapter 3 is lost because there is no chapter 2, and group2 because group1 has no
    // num_fouls. In the last case choice2 falls behind the missing choice1, and level1 without a
    // level_button_id hides level2, which leaves one choice and one level.
    const Case cases[] = {
        {"no chapter0", "<chapter1 background=\"b\"/>", 0, 0, 0, 0},
        {"chapter0 without background", "<chapter0><group0 num_tips=\"1\" num_fouls=\"2\"/></chapter0>", 0, 0, 0, 0},
        {"chapters 0, 1 and 3", "<chapter0 background=\"a\"/><chapter1 background=\"b\"/><chapter3 background=\"d\"/>",
            2, 0, 0, 0},
        {"a group without fouls ends the groups",
            "<chapter0 background=\"a\"><group0 num_tips=\"1\" num_fouls=\"2\"/><group1 num_tips=\"1\"/>"
            "<group2 num_tips=\"1\" num_fouls=\"2\"/></chapter0>",
            1, 1, 0, 0},
        {"empty groups and levels stay",
            "<chapter0 background=\"a\"><group0 num_tips=\"1\" num_fouls=\"2\" choice0=\"x\" choice2=\"z\">"
            "<level0 level_button_id=\"b0\"/><level1/><level2 level_button_id=\"b2\"/></group0></chapter0>",
            1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, as all of them share the same checks.
        SCOPED_TRACE(c.what);
        write(c.xml);
        core::Campaign campaign;
        ASSERT_EQ(campaign.num_chapters(), c.chapters);
        // With no chapters, chapter(0) would raise out_of_range; the group check below stops for
        // the same reason.
        if (c.chapters == 0)
            continue;
        ASSERT_EQ(campaign.chapter(0).num_groups(), c.groups);
        if (c.groups == 0)
            continue;
        ASSERT_EQ(campaign.chapter(0).group(0).num_levels(), c.levels);
        EXPECT_EQ(campaign.chapter(0).group(0).choices.size(), c.choices);
        if (c.levels) {
            EXPECT_TRUE(campaign.chapter(0).group(0).level(0).actions.empty());
        }
    }
}

TEST_F(CampaignFixture, ReadsEveryKindOfAction)
{
    // Two gaps are planted here. There is no action5, so action6 must not be read and five actions
    // remain; there is no need_for_open_2, so the 4 under need_for_open_3 is dropped and the list
    // is 1, 2.
    write("<chapter0 background=\"bg0\"><group0 num_tips=\"3\" num_fouls=\"4\" choice0=\"river\">"
          "<level0 level_button_id=\"btn\">"
          "<action0 type=\"dialog\" id=\"d1\" background_level=\"room.xml\" need_for_open_0=\"1\" "
          "need_for_open_1=\"2\" need_for_open_3=\"4\"/>"
          "<action1 type=\"scenario_action\" id=\"s\" image=\"i.png\"/>"
          "<action2 type=\"mini_game\" mini_game_type=\"gears\" id=\"g1\"/>"
          "<action3 type=\"game\" fname=\"l1.xml\"/>"
          "<action4 type=\"comics\" images_folder=\"c\" fragments_skin_path=\"menu/c\"/>"
          "<action6 type=\"game\" fname=\"never.xml\"/>"
          "</level0><level1 level_button_id=\"b1\"><action0 type=\"dialog\" id=\"x\"/></level1>"
          "</group0></chapter0>");
    core::Campaign campaign;
    const auto& group = campaign.chapter(0).group(0);
    EXPECT_EQ(campaign.chapter(0).background, "bg0");
    EXPECT_EQ(group.num_tips, 3u);
    EXPECT_EQ(group.num_fouls, 4u);
    EXPECT_EQ(group.choices, std::vector<std::string>{"river"});
    const auto& level = group.level(0);
    EXPECT_EQ(level.level_button_id, "btn");
    ASSERT_EQ(level.actions.size(), 5u);
    // The actions stand in the file in the order of their kind numbers, so index and kind agree:
    // dialog 0, scenario_action 1, mini_game 2, game 3, comics 4.
    for (int32_t k = 0; k < 5; ++k)
        EXPECT_EQ(level.actions[k].kind, k);
    // The data is held through a base pointer; the cast comes back empty if the reader made
    // another type, and the ASSERT then stops before it is used.
    auto dialog = boost::dynamic_pointer_cast<core::LevelActionData_Dialog>(level.actions[0].data);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->need_for_open, (std::vector<uint32_t>{1, 2}));
    // A dialog's level is looked up under "dialogs" in the levels folder, while a game's file,
    // checked below, lies in the folder itself.
    EXPECT_EQ(dialog->background_level_path(), folder.str() + "/dialogs/room.xml");
    auto game = boost::dynamic_pointer_cast<core::LevelActionData_Game>(level.actions[3].data);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->level_path(), folder.str() + "/l1.xml");
    EXPECT_EQ(level.game_action_index(), 3u);
    // Level 1 has only a dialog. 4294967295 is the largest 32-bit unsigned value and here means
    // that no game action was found.
    EXPECT_EQ(group.level(1).game_action_index(), 4294967295u);
    auto comics = boost::dynamic_pointer_cast<core::LevelActionData_Comics>(level.actions[4].data);
    EXPECT_EQ(comics->fragments_skin_path, "menu/c");
}

TEST_F(CampaignFixture, MissingAttributesKeepTheActionWithEmptyFields)
{
    write("<chapter0 background=\"a\"><group0 num_tips=\"1\" num_fouls=\"1\"><level0 level_button_id=\"b\">"
          "<action0 type=\"game\"/><action1 type=\"scenario_action\" id=\"only\"/></level0></group0></chapter0>");
    core::Campaign campaign;
    const auto& actions = campaign.chapter(0).group(0).level(0).actions;
    ASSERT_EQ(actions.size(), 2u);
    auto game = boost::dynamic_pointer_cast<core::LevelActionData_Game>(actions[0].data);
    // With no fname the path is just the folder and the slash.
    EXPECT_EQ(game->level_path(), folder.str() + "/");
    auto scenario = boost::dynamic_pointer_cast<core::LevelActionData_ScenarioAction>(actions[1].data);
    // The file does give the id "only", yet it is expected empty: without an image the action
    // keeps neither field.
    EXPECT_TRUE(scenario->id.empty());
    EXPECT_TRUE(scenario->image.empty());
}

TEST_F(CampaignFixture, AnActionWithoutTypeEndsTheLevel)
{
    // action1 is complete, but the untyped action0 ends the list before it, and no error is
    // raised.
    write("<chapter0 background=\"a\"><group0 num_tips=\"1\" num_fouls=\"1\"><level0 level_button_id=\"b\">"
          "<action0 id=\"x\"/><action1 type=\"game\" fname=\"f\"/></level0></group0></chapter0>");
    core::Campaign campaign;
    EXPECT_TRUE(campaign.chapter(0).group(0).level(0).actions.empty());
}

TEST_F(CampaignFixture, UnknownTypesAndUnreadableFilesRaise)
{
    struct Case {
        std::string xml;
        std::string message;
    };
    const std::string head = "<chapter0 background=\"a\"><group0 num_tips=\"1\" num_fouls=\"1\">";
    const std::string file = folder.str() + "/campaign.xml";
    // An unknown type fails the whole campaign, even after a good action. Types are matched
    // exactly: "Dialog" fails on its capital, and "dialog " on its trailing blank, which shows up
    // as the double blank in the expected message. The path in the text leads to the failing
    // action, in the third case in level1.
    const Case cases[] = {
        {head
                + "<level0 level_button_id=\"b\"><action0 type=\"game\" fname=\"f\"/><action1 type=\"video\"/>"
                  "</level0></group0></chapter0>",
            "Did not find type: video LevelAction::path = chapter0/group0/level0/action1"},
        {head + "<level0 level_button_id=\"b\"><action0 type=\"Dialog\" id=\"x\"/></level0></group0></chapter0>",
            "Did not find type: Dialog LevelAction::path = chapter0/group0/level0/action0"},
        {head
                + "<level0 level_button_id=\"b\"/><level1 level_button_id=\"c\"><action0 type=\"dialog \" id=\"x\"/>"
                  "</level1></group0></chapter0>",
            "Did not find type: dialog  LevelAction::path = chapter0/group0/level1/action0"},
        // A cut file and numbers that are none name the file (and the attribute).
        {head + "<level0 level_button_id=\"b\"></group0></chapter0>", "Cannot open campaign file " + file + ": "},
        {"<chapter0 background=\"a\"><group0 num_tips=\"x1\" num_fouls=\"1\"/></chapter0>",
            file + ": the attribute chapter0/group0/@num_tips = \"x1\" is not a number (Cannot convert value to UInt)"},
        {"<chapter0 background=\"a\"><group0 num_tips=\"1\" num_fouls=\"2 \"/></chapter0>",
            file + ": the attribute chapter0/group0/@num_fouls = \"2 \" is not a number"},
        {head
                + "<level0 level_button_id=\"b\"><action0 type=\"dialog\" id=\"x\" need_for_open_0=\"one\"/>"
                  "</level0></group0></chapter0>",
            file + ": the attribute chapter0/group0/level0/action0/@need_for_open_0 = \"one\" is not a number"},
    };
    for (const Case& c : cases) {
        write(c.xml);
        try {
            core::Campaign campaign;
            // Reached only if nothing was raised; it records the failure and lets the other cases
            // run.
            ADD_FAILURE() << "no error for " << c.xml;
        } catch (const std::runtime_error& error) {
            // The exact text, or its start where the reader's own words follow.
            const std::string what = error.what();
            // Compares only as many characters as the expected text has, so whatever follows it
            // does not matter here.
            EXPECT_EQ(what.substr(0, c.message.size()), c.message);
            // Messages about types hold no words of the XML reader, so they must match to the end.
            if (c.message.find("Did not find") == 0) {
                EXPECT_EQ(what, c.message);
            }
        }
    }
    // The last case left its file in place; it has to go before the missing file can be tested.
    std::filesystem::remove(folder / "campaign.xml");
    try {
        core::Campaign campaign;
        ADD_FAILURE() << "no error for a missing file";
    } catch (const std::runtime_error& error) {
        // Compared whole: unlike the cut file's message, this one ends at the path.
        EXPECT_EQ(std::string(error.what()), "Cannot open campaign file " + file);
    }
}

TEST_F(CampaignFixture, IndicesBeyondTheCountsRaise)
{
    // Two chapters, the second without groups, and one level in the first group. The checks below
    // ask for the index equal to the count, the first one out of range: 2 of 2 chapters, 0 of 0
    // groups, 1 of 1 levels.
    write("<chapter0 background=\"a\"><group0 num_tips=\"1\" num_fouls=\"1\"><level0 level_button_id=\"b\"/>"
          "</group0></chapter0><chapter1 background=\"b\"/>");
    core::Campaign campaign;
    EXPECT_EQ(campaign.num_chapters(), 2u);
    EXPECT_THROW(campaign.chapter(2), std::out_of_range);
    EXPECT_THROW(campaign.chapter(1).group(0), std::out_of_range);
    EXPECT_THROW(campaign.chapter(0).group(0).level(1), std::out_of_range);
}

TEST_F(CampaignFixture, TheFolderTextIsUsedUnchanged)
{
    std::filesystem::create_directories(folder.path() / "other");
    // The fixture's own folder gets no campaign.xml in this test, so reading from there would
    // raise. The root is called "c" here, which shows that its name does not matter.
    write_file(folder / "other/campaign.xml", "<c><chapter0 background=\"o\"/></c>");
    // Replaces the value from SetUp before the Campaign is made; TearDown resets it afterwards.
    tovak::ui::app_config().set_value<std::string>("levels/@dir", folder / "other");
    core::Campaign campaign;
    EXPECT_EQ(campaign.chapter(0).background, "o");
}

} // namespace
