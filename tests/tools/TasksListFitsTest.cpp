// The panel's tasks list held to what the levels show in it, on a small hand-made folder: a panel
// picture, a list box, two fonts and three levels (by title, by image, pairs).
#include "tools/datagen/lint/TasksListFits.h"

#include "tests/tools/LintTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// Named too: the test suite's files may share a translation unit.
namespace tasks_list_fits_test {
namespace {

namespace fs = std::filesystem;
using linttest::ExpectFinding;
using linttest::Utf16;

// A font of two characters: "A" reaches `capital` below a line's top, "g" `descender`.
std::string Font(int capital, int descender)
{
    // A character's foot is its offset from the line's top plus the height of its rectangle, so
    // the fixed offsets 3 and 5 are taken off the heights here: Font(12, 15) maps "A" 9 high and
    // "g" 10 high, reaching 3 + 9 = 12 and 5 + 10 = 15.
    return Utf16("# a test font\nCreateLayer Main;\nLayerSetImage Main \"atlas\";\n"
                 "LayerSetCharOffsets Main (\"A\" \"g\") ((0 3) (0 5));\n"
                 "LayerSetImageMap Main (\"A\" \"g\") ((0 0 8 "
        + std::to_string(capital - 3) + ") (8 0 8 " + std::to_string(descender - 5) + "));\n");
}

// `extra` goes straight in after the play_mode value, so it has to begin with a space. Only
// output_group follows `shown`; num stays 8.
std::string Level(const std::string& mode, int shown, const std::string& extra = "")
{
    return "<file><level><play_params play_mode=\"" + mode + "\"" + extra + "><necessary_objects output_group=\""
        + std::to_string(shown) + "\" num=\"8\" /></play_params></level></file>";
}

// The defaults together make a folder without findings, so a case needs to change only what it is
// about.
struct Look {
    std::string position = "304; 514";
    // The height of 82 leaves little slack: five lines at 15 + 1 each take 80, and two pictures of
    // 40 with the interval between them take 81.
    std::string dimensions = "300; 82";
    int imageHeight = 40;
    int titled = 5, pictures = 2, pairs = 3; // shown at once by the three levels
};

// The panel's picture is 800 x 90 at (0, 510); lines are 15 high (12 to a capital's foot), the
// title 18; the list's lines stand 1 apart.
std::map<std::string, std::string> Folder(const Look& look)
{
    const std::vector<uint8_t> opaque(size_t(800) * 90 * 4, 255);
    // The keys are relative to the folder that the manifest and the skin call "data":
    // "data/gui/panel" in the skin, written without its extension, is gui/panel.png here.
    return {
        {"resources_en.xml",
            "<ResourceManifest><Resources id=\"Common\"><SetDefaults path=\"data\" idprefix=\"\" />"
            "<Font id=\"menu/list/lines\" path=\"fonts/lines.txt\" /><Font id=\"menu/list/title\" "
            "path=\"fonts/title.txt\" /></Resources></ResourceManifest>"},
        {"fonts/lines.txt", Font(12, 15)},
        {"fonts/title.txt", Font(15, 18)},
        {"gui/panel.png", linttest::PngOf(800, 90, opaque)},
        {"skin_en.xml",
            "<menu><game><interface position=\"0; 510\" background=\"data/gui/panel\"><tasks_list position=\""
                + look.position + "\" dimensions=\"" + look.dimensions + "\" elements_interval=\"1\" image_height=\""
                + std::to_string(look.imageHeight)
                + "\"><elements_font id=\"menu/list/lines\" /><title_font id=\"menu/list/title\" /></tasks_list>"
                  "</interface></game></menu>"},
        {"logic/levels/titles.xml", Level("by_title", look.titled)},
        {"logic/levels/pictures.xml", Level("by_image", look.pictures, " image_type=\"icon\"")},
        {"logic/levels/pairs.xml", Level("search_pairs", look.pairs, " task_mode=\"titles\"")},
    };
}

class TasksListFitsTest : public linttest::DataFolderTest {
protected:
    TasksListFitsTest() : DataFolderTest("tasks-list-fits-") { }
};

TEST_F(TasksListFitsTest, ALineOffTheBoxOrTheScreenAndAPictureSmallerThanItsShareAreFound)
{
    struct Case {
        const char* name;
        Look look;
        const char* file; // the finding's file, "" for none
        // The element path down to the attribute. For the skin it begins with the root, menu; for
        // a level it begins below the root, file.
        const char* key;
        const char* problem;
    };
    // Each call starts from a fresh default Look, so changes do not carry over from one case to
    // the next.
    const auto with = [](auto change) {
        Look look;
        change(look);
        return look;
    };
    // From the top 514 the box ends at 514 + 82 = 596, 4 above the edge at 600. From 518 it ends
    // at 600, still inside the panel's picture, which spans 510 to 600; from 500 it starts 10
    // above that picture. Six lines need 6 * (15 + 1) = 96.
    const Case cases[] = {
        {"five lines, a title over three, two pictures of 40 in a box of 82 ending 4 above the edge", Look{}, "", "",
            ""},
        {"the box down to the screen's bottom edge", with([](Look& l) { l.position = "304; 518"; }), "skin_en.xml",
            "menu/game/interface/tasks_list/@position", "ends 0 pixels above the screen's bottom edge"},
        {"the box above the panel's picture", with([](Look& l) { l.position = "304; 500"; }), "skin_en.xml",
            "menu/game/interface/tasks_list/@position", "reaches out of the panel's picture at (0, 510), 800 x 90"},
        {"six lines of 15", with([](Look& l) { l.titled = 6; }), "logic/levels/titles.xml",
            "level/play_params/necessary_objects/@output_group",
            "6 task lines of 15 pixels, 1 apart, need 96 pixels of the tasks list's box; it is 82 high"},
        {"the title over four pair lines, where five lines without one fit", with([](Look& l) {
             // Five untitled lines take 5 * 16 = 80 and just fit, while the title with four pair
             // lines takes 18 + 4 * 16 = 82 and does not.
             l.dimensions = "300; 80";
             // Two pictures of 40 and their interval would overflow a box of 80, so they shrink to
             // 39 to leave the pair lines as the one thing wrong.
             l.imageHeight = 39;
             l.pairs = 4;
         }),
            "logic/levels/pairs.xml", "level/play_params/necessary_objects/@output_group",
            "4 task lines of 15 pixels, 1 apart below a title of 18 pixels, need 82 pixels"},
        {"two pictures of 41", with([](Look& l) { l.imageHeight = 41; }), "logic/levels/pictures.xml",
            "level/play_params/necessary_objects/@output_group", "2 task pictures of 41 pixels"},
        {"two pictures of 36 where 40 fit", with([](Look& l) { l.imageHeight = 36; }), "skin_en.xml",
            "menu/game/interface/tasks_list/@image_height",
            "task pictures 36 pixels tall leave room in the box for taller ones: logic/levels/pictures.xml shows 2"},
    };
    // Folder gives the same file names for every look, so no case adds a file that a later one
    // would not write again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(Folder(c.look));
        ExpectFinding(datalint::CheckTasksListFits(mFolder), c.file, c.key, c.problem);
    }
}

TEST_F(TasksListFitsTest, AFontsLineReachesAsLowAsItsLowestCharacterInAnyLayer)
{
    struct Case {
        const char* name;
        std::string description;
        int height;
    };
    // The feet are 5 + 7 = 12 for "a", 4 + 9 = 13 for ";" and 5 + 9 = 14 for q, so the lowest
    // gives 14. The q stands in single quotes to have both quote styles read.
    const std::string main = "CreateLayer Main;\nLayerSetCharOffsets Main (\"a\" \";\" 'q') ((0 5) (1 4) (0 5));\n"
                             "LayerSetImageMap Main (\"a\" \";\" 'q') ((0 0 6 7) (6 0 2 9) (8 0 6 9));\n";
    // The shadow's q reaches 7 + 9 = 16, below the 14 of Main. An offset counts as it stands when
    // the image map is set: the later 20 would otherwise give 20 + 9 = 29. Without mapped
    // characters the height is 0.
    const Case cases[] = {
        {"the descender of q", main, 14},
        {"a shadow layer dropped 2 lower",
            main
                + "CreateLayerFrom Shadow Main;\nLayerSetCharOffsets Shadow (\"q\") ((1 7));\n"
                  "LayerSetImageMap Shadow (\"q\") ((0 0 6 9));\n",
            16},
        {"offsets set after the map do not count", main + "# moved later\nLayerSetCharOffsets Main (\"q\") ((0 20));\n",
            14},
        {"nothing mapped", "CreateLayer Main;\n", 0},
    };
    // FontLineHeight takes the description's text itself, so no folder is written for these cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(datalint::FontLineHeight(Utf16(c.description)), c.height);
    }
}

} // namespace
} // namespace tasks_list_fits_test
