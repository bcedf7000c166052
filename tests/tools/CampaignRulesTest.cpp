// The checks of the campaign as a player meets it, on small hand-made folders: the order of its
// levels around a dialog's answers, and the buttons of the mini-games and the stories kept off
// what their screens show.
#include "tools/datagen/lint/CampaignRules.h"

#include "tests/tools/LintTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// Named too: the test suite's files may share a translation unit.
namespace campaign_rules {
namespace {

namespace fs = std::filesystem;

// A PNG picture of one colour (0xAARRGGBB).
std::string Png(int width, int height, uint32_t argb)
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)});
    return linttest::PngOf(width, height, pixels);
}

using linttest::AllFindings;

// Whether a finding is about the key of the file and says the problem.
bool Names(const std::vector<datalint::Finding>& findings, const std::string& file, const std::string& key,
    const std::string& problem)
{
    for (const auto& f : findings)
        if (f.file == file && f.key == key && f.problem.find(problem) != std::string::npos)
            return true;
    return false;
}

class CampaignRulesTest : public linttest::DataFolderTest {
protected:
    CampaignRulesTest() : DataFolderTest("campaign-rules-") { }
};

// A level of campaign.xml playing the room `room`, or the dialog "d1" when `room` is empty.
std::string Level(int n, const std::string& room)
{
    const std::string action = room.empty() ? "type=\"dialog\" id=\"d1\"" : "type=\"game\" fname=\"" + room + "\"";
    return "<level" + std::to_string(n) + " level_button_id=\"b" + std::to_string(n) + "\"><action0 " + action
        + " /></level" + std::to_string(n) + ">";
}
std::string Group(int n, const std::string& choice, const std::string& levels)
{
    return "<group" + std::to_string(n) + " num_tips=\"3\" num_fouls=\"3\""
        + (choice.empty() ? "" : " choice0=\"" + choice + "\"") + ">" + levels + "</group" + std::to_string(n) + ">";
}

TEST_F(CampaignRulesTest, ADialogThatReopensAWonLevelOrARoomPlayedTwiceIsFound)
{
    // The dialog "d1" asks one question of two answers, reported as "d1-0" and "d1-1".
    const std::string dialogs = "<quests><q><sub_quests><d1><dialog><question talker=\"elder\" text=\"Which?\">"
                                "<answer text=\"River\" /><answer text=\"Cellar\" /></question></dialog></d1>"
                                "</sub_quests></q></quests>";
    struct Case {
        const char* name;
        std::string groups;
        const char* key; // the level found, or "" for none
        const char* problem;
    };
    const Case cases[] = {
        {"the dialog amid the first group's rooms",
            Group(0, "", Level(0, "a") + Level(1, "") + Level(2, "b")) + Group(1, "d1-1", Level(0, "c")),
            "chapter0/group0/level1", "\"River\" (d1-0) makes the map start chapter0/group0/level0 (button b0)"},
        {"the dialog first in its group", Group(0, "", Level(0, "") + Level(1, "a")), "chapter0/group0/level0",
            "makes the map start chapter0/group0/level0"},
        {"a room in two levels", Group(0, "", Level(0, "a") + Level(1, "b")) + Group(1, "", Level(0, "a")),
            "chapter0/group1/level0", "plays the room a again, already won at chapter0/group0/level0"},
        {"the dialog alone, each answer opening a group of its own",
            Group(0, "", Level(0, "a") + Level(1, "b")) + Group(1, "", Level(0, ""))
                + Group(2, "d1-0", Level(0, "c") + Level(1, "d")) + Group(3, "d1-1", Level(0, "e")),
            "", ""},
        {"one answer ending the campaign", Group(0, "", Level(0, "a")) + Group(1, "", Level(0, "")), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write({{"logic/levels/dialogs.xml", dialogs},
            {"logic/levels/campaign.xml",
                "<campaign><chapter0 background=\"c\">" + c.groups + "</chapter0></campaign>"}});
        const auto findings = datalint::CheckCampaignOrder(mFolder);
        if (std::string(c.key).empty()) {
            EXPECT_TRUE(findings.empty()) << AllFindings(findings);
            continue;
        }
        EXPECT_TRUE(Names(findings, "logic/levels/campaign.xml", c.key, c.problem)) << AllFindings(findings);
    }
}

// A screen 800 x 600 whose close button (a 100 x 20 picture) stands 10 in from the right edge and
// `top` down, over a puzzle of one loose piece 100 x 100 (the mask's one colour) whose picture lies
// at (0, 0), the pieces scattered over `scatter`; and a pipe board of 2 x 2 cells of 50 at
// `board`; and a story's page whose one panel lies at `panel`, its next button at (600, 550).
std::map<std::string, std::string> Screens(
    int top, const std::string& scatter, const std::string& board, const std::string& panel)
{
    return {
        {"resources.xml",
            "<ResourceManifest><Resources id=\"Common\"><SetDefaults path=\"data\" idprefix=\"\" />"
            "<Image id=\"menu/buttons/small/normal\" path=\"gui/button\" /></Resources></ResourceManifest>"},
        {"gui/button.png", Png(100, 20, 0xFF808080)},
        {"skin_en.xml",
            "<menu><mini_game dimensions=\"800; 600\" /><game><interface><close_dyn_obj type=\"small\" offset=\"10; "
                + std::to_string(top)
                + "\" /></interface></game><comics dimensions=\"800; 600\"><next type=\"small\" position=\"600; 550\" "
                  "/></comics></menu>"},
        {"common_skin.xml",
            "<menu><comics><start><fragment0 position=\"" + panel
                + "\" dimensions=\"100; 100\" /></start></comics></menu>"},
        {"logic/levels/mini_games.xml",
            "<mini_games><pipe><elements size=\"50; 50\" /></pipe>"
            "<puzzle_sample screen_skin_name=\"mini_game\" image_fname=\"data/gui/mask\" mask_fname=\"data/gui/mask\" "
            "back_fname=\"data/gui/mask\" image_pos=\"0; 0\" screen_size=\""
                + scatter + "\" /><pipe_sample screen_skin_name=\"mini_game\"><board pos=\"" + board
                + "\" rows_cols=\"2; 2\" cells_images_dir=\"data/gui/pipe\" /></pipe_sample></mini_games>"},
        {"gui/mask.png", Png(100, 100, 0xFFFFFFFF)},
    };
}

TEST_F(CampaignRulesTest, AButtonOverAPieceACellOrAPanelIsFound)
{
    struct Case {
        const char* name;
        int top;
        const char* scatter;
        const char* board;
        const char* panel;
        const char* key;
        const char* problem; // "" when clear
    };
    const Case cases[] = {
        {"all clear", 560, "800; 540", "300; 200", "100; 100", "", ""},
        {"the close button where pieces are scattered", 560, "800; 600", "300; 200", "100; 100",
            "menu/game/interface/close_dyn_obj",
            "the loose pieces of the board puzzle_sample at (0, 100) to (800, 600)"},
        {"a band too narrow for the piece, which then reaches below it", 160, "800; 150", "300; 200", "100; 100",
            "menu/game/interface/close_dyn_obj",
            "the loose pieces of the board puzzle_sample at (0, 100) to (800, 200)"},
        {"the close button over the cells", 210, "800; 100", "640; 200", "100; 100",
            "menu/game/interface/close_dyn_obj", "the cells of the board pipe_sample at (640, 200) to (740, 300)"},
        {"the next button over a panel's corner", 560, "800; 540", "300; 200", "520; 480", "menu/comics/next",
            "the panel menu/comics/start/fragment0 at (520, 480) to (620, 580)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(Screens(c.top, c.scatter, c.board, c.panel));
        const auto findings = datalint::CheckButtonsOffBoards(mFolder);
        if (std::string(c.key).empty()) {
            EXPECT_TRUE(findings.empty()) << AllFindings(findings);
            continue;
        }
        EXPECT_TRUE(Names(findings, "skin_en.xml", c.key, c.problem)) << AllFindings(findings);
    }
}

} // namespace
} // namespace campaign_rules
