// The mini-game settings file: where it is, how it fails to load, how boards are named by their
// element path, and the number pairs and errors every game's reader shares.
#include "minigames/SettingsFile.h"

#include "MiniGamesXml.h"
#include "library/ui/Config.h"
#include "library/ui/XmlFile.h"
#include "minigames/SettingsKeys.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace {

using namespace tovak::minigames;

class SettingsFileTest : public ::testing::Test {
protected:
    // The configuration is shared by the tests of the process, so the folder set by one test would
    // otherwise stay in force for those after it. TearDown also runs when a test stops early at a
    // failed assertion.
    void TearDown() override { tovak::ui::app_config().set_value<std::string>("levels/@dir", "data/logic/levels"); }

    platform::test::ScratchFolder folder;
};

TEST_F(SettingsFileTest, TheFileIsInTheConfiguredLevelsFolder)
{
    EXPECT_EQ(settings_file_name(), "data/logic/levels/mini_games.xml");
    tovak::ui::app_config().set_value<std::string>("levels/@dir", folder.Path());
    // The name follows the setting at once, so it is worked out on each call and not kept from the
    // first one.
    EXPECT_EQ(settings_file_name(), folder.Path() + "/mini_games.xml");
}

TEST_F(SettingsFileTest, AFileThatDoesNotLoadIsNamedInTheError)
{
    const std::string missing = folder / "none/mini_games.xml";
    // Caught by hand because the message is checked as well as the type. FAIL leaves the test when
    // nothing is thrown.
    try {
        load_settings_file(missing);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Could not load: " + missing);
    }
    // The lm element is never closed, so the end tag of mini_games does not match and parsing
    // fails on a file that does exist.
    folder.Put("broken.xml", "<?xml version=\"1.0\"?>\n<mini_games>\n  <lm a=\"1\">\n</mini_games>\n");
    try {
        load_settings_file(folder / "broken.xml");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. What follows the bracket is left open. The / binds tighter than +, so the path
        // is joined before the text.
        EXPECT_EQ(std::string(e.what()).rfind("Could not load: " + folder / "broken.xml" + " (", 0), 0u) << e.what();
    }
}

TEST_F(SettingsFileTest, BoardsAreNamedByTheirElementPathBelowAnyRoot)
{
    folder.Put("mini_games.xml",
        "<?xml version=\"1.0\"?>\n<anything>\n"
        "  <chapter1><lock screen_skin_name=\"line_screen\"><board rows_cols=\"3;4\"/></lock></chapter1>\n"
        "  <pipe_a screen_skin_name=\"pipe_screen\"><board rows_cols=\"5;6\"/></pipe_a>\n"
        "  <pipe_b><board rows_cols=\"7;8\"/></pipe_b>\n"
        "</anything>\n");
    const auto document = load_settings_file(folder / "mini_games.xml");
    // Keys start below the root element, whose name does not matter: "anything" appears in none of
    // them.
    EXPECT_EQ(document->get_string("chapter1/lock/board/@rows_cols"), "3;4");
    EXPECT_EQ(screen_skin_root(*document, "chapter1/lock"), "menu/line_screen");
    // Boards of different types share element names below their own ids.
    EXPECT_EQ(document->get_string("pipe_a/board/@rows_cols"), "5;6");
    EXPECT_EQ(document->get_string("pipe_b/board/@rows_cols"), "7;8");
    // Without a screen_skin_name attribute the root is the bare "menu/" prefix, not an error.
    EXPECT_EQ(screen_skin_root(*document, "pipe_b"), "menu/");
}

TEST_F(SettingsFileTest, TheTestFixtureWritesNestedElements)
{
    minigametest::MiniGamesXml xml;
    // A bare ampersand is not allowed in an XML attribute, so this value survives only if the
    // fixture escapes it on writing.
    xml.set("group/board/@screen_skin_name", "a&b")
        .set("group/board/element0/@id", "red")
        .set("pipe/elements/@size", "40;40");
    xml.copy_board("group/board", "other");
    const auto document = xml.load(folder / "fixture/mini_games.xml");
    EXPECT_EQ(document->get_string("group/board/@screen_skin_name"), "a&b");
    EXPECT_EQ(document->get_string("other/element0/@id"), "red");
    EXPECT_EQ(document->get_string("pipe/elements/@size"), "40;40");
    // Two values under group/board, their two copies under other and the one under pipe make five.
    EXPECT_EQ(document->values().size(), 5u);
}

TEST(SettingsKeys, PairsAreTwoRealsTruncatedTowardZero)
{
    struct Case {
        const char* text;
        float x, y;
        int ix, iy;
    };
    // Truncation takes -1.9 to -1, where rounding down would give -2. A missing or unreadable half
    // counts as 0 without spoiling the other, as "x;5" shows. Reals beyond the int range stop at
    // INT_MAX or INT_MIN, since a plain cast of them would be undefined.
    const Case cases[] = {
        {"3;4", 3, 4, 3, 4},
        {"1.9;2.7", 1.9f, 2.7f, 1, 2},
        {" -1.9 ; -2.7", -1.9f, -2.7f, -1, -2},
        {"12", 12, 0, 12, 0},
        {"", 0, 0, 0, 0},
        {"x;5", 0, 5, 0, 5},
        {"1e20;-1e20", 1e20f, -1e20f, INT_MAX, INT_MIN},
    };
    platform::test::ScratchFolder folder;
    minigametest::MiniGamesXml xml;
    // All cases share one document, each under its own element b/p0 to b/p6, so the second loop
    // must build its keys the same way.
    for (size_t i = 0; i < std::size(cases); ++i)
        xml.set(numbered("b/p", i) + "/@v", cases[i].text);
    const auto document = xml.load(folder / "pairs.xml");
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        const std::string key = numbered("b/p", i) + "/@v";
        EXPECT_FLOAT_EQ(read_pair(*document, key).x, cases[i].x);
        EXPECT_FLOAT_EQ(read_pair(*document, key).y, cases[i].y);
        EXPECT_EQ(read_int_pair(*document, key).x, cases[i].ix);
        EXPECT_EQ(read_int_pair(*document, key).y, cases[i].iy);
    }
    EXPECT_EQ(read_int_pair(*document, "b/absent/@v").x, 0);
    // NaN compares false with every bound, so limits alone would not catch it before the
    // conversion to int.
    EXPECT_EQ(truncate_to_int(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(numbered("element", 10), "element10");
}

TEST(SettingsKeys, BoardErrorsNameTheBoardAndTheKey)
{
    platform::test::ScratchFolder folder;
    minigametest::MiniGamesXml xml;
    xml.set("lm/board/@rows_cols", "0;8");
    const auto document = xml.load(folder / "m.xml");
    try {
        // key_problem quotes the key with its value as written in the file, and raise_board_error
        // puts the board's name in front and throws.
        raise_board_error("lm", key_problem(*document, "lm/board/@rows_cols", "has no rows"));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Mini-game board \"lm\": \"lm/board/@rows_cols\" = \"0;8\" has no rows");
    }
    // An absent key is marked "(absent)" in place of the = and the quoted value, which tells it
    // apart from a key that is present but empty.
    EXPECT_EQ(key_problem(*document, "lm/consume/@num", "is below 2"), "\"lm/consume/@num\" (absent) is below 2");
}

} // namespace
