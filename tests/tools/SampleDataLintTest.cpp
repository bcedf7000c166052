// The data-folder check on small hand-made folders: a clean one passes, and each broken one
// fails for its own reason, naming the file and the key; likewise a placement file.
#include "logic/LevelMarking.h"
#include "tests/tools/LintTestSupport.h"
#include "tools/datagen/lint/DataLint.h"
#include "tools/datagen/lint/RoomRules.h"
#include "tools/datagen/lint/TaskSurroundings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using datalint::Kind;

// A small PNG picture, transparent unless opaque is asked for.
using linttest::Utf16;

// The result is a whole PNG file, not just its header. One value fills all four channels, so the
// picture is either white with alpha 255 throughout or black with alpha 0 throughout; no pixel in
// between is ever made.
std::string PngHeader(int width, int height, bool opaque = false)
{
    // Four bytes a pixel, row after row, as `PngOf` expects. The width is widened to size_t first,
    // so the product isn't computed in int.
    return linttest::PngOf(width, height, std::vector<uint8_t>(size_t(width) * height * 4, opaque ? 255 : 0));
}

using Files = std::map<std::string, std::string>;

// The folder that the broken cases start from, as relative path to file bytes. Its files depend on
// each other: a manifest id needs its picture or font, the skin names a font id and a sound, and
// the playlist names a track. A change here has to keep those links, and also the exact snippets
// that the cases look for with `Replace`.
Files CleanFolder()
{
    // The sizes are chosen to fit exactly. The picture of 8 by 4 with `rows` 2 gives cels 2 high,
    // where 3 rows would leave a remainder; the second glyph (4 0 4 4) ends at 8, the very width
    // of its atlas. The sounds are just the four bytes "OggS".
    return {
        {"resources.xml",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ResourceManifest>\n  <Resources id=\"Init\">\n"
            "    <SetDefaults path=\"data\" idprefix=\"\" />\n"
            "    <Image id=\"menu/loading/background\" path=\"gui/back\" rows=\"2\" />\n  "
            "</Resources>\n</ResourceManifest>\n"},
        {"resources_en.xml",
            "<ResourceManifest>\n  <Resources id=\"Common\">\n    <SetDefaults path=\"data\" />\n"
            "    <Font id=\"font/a\" path=\"fonts/a.txt\" />\n  </Resources>\n</ResourceManifest>\n"},
        {"gui/back.png", PngHeader(8, 4)},
        {"fonts/a.txt",
            Utf16("# two letters\nCreateLayer Main;\nLayerSetImage Main \"a-atlas\";\n"
                  "LayerSetImageMap Main (\"A\" \"B\") ((0 0 4 4) (4 0 4 4));\n")},
        {"fonts/a-atlas.png", PngHeader(8, 8)},
        {"skin_en.xml",
            "<menu>\n  <main position=\"10; 20\">\n    <welcome><font id=\"font/a\" /></welcome>\n  "
            "  <measuring-sound path=\"sound/chime\" />\n  </main>\n</menu>\n"},
        {"sound/chime.ogg", "OggS"},
        {"common_skin.xml", "<!-- shared values -->\n<menu />\n"},
        {"en.xml", "<menu><window_name>Brakken</window_name></menu>\n"},
        {"music/playlist.txt", "data/music/a.ogg\n"},
        {"music/a.ogg", "OggS"},
        {"gui/objects/cup.png", PngHeader(4, 4)},
    };
}

// What `Lint` asks the check to require beyond its general rules, as file, key and kind of value.
// A part after "@" is an attribute. The file is empty where the key is a resource id or a
// picture's path and not a place in one XML file.
const std::vector<datalint::Required> kTable = {
    {"en.xml", "menu/window_name", Kind::Text},
    {"skin_en.xml", "menu/main/@position", Kind::Point},
    {"", "menu/loading/background", Kind::InitImageId},
    {"", "gui/objects/cup", Kind::AlphaPicture},
};

// One way of spoiling a folder and the finding it must lead to. `breakIt` is given a copy of the
// files, so it may edit, add or erase them without touching the next case.
struct BrokenCase {
    const char* name;
    std::function<void(Files&)> breakIt;
    const char* file; // the finding's file
    const char* key; // text the finding's key contains
    const char* problem; // text the finding's problem contains
};

using linttest::AllFindings;
using linttest::ExpectFinding;

// Keeps a folder on disk for one test. The usual path is to build a `Files` map, spoil a copy of
// it, and let `Lint` write it out and check it; tests that need placement files or catalogues
// write straight into `mFolder` instead and call a narrower check.
class SampleDataLintTest : public ::testing::Test {
protected:
    // Only settles the folder's path and clears it; nothing is created here. A test that doesn't
    // go through `Lint` has to make its own directories before it writes, since opening an
    // ofstream doesn't create them.
    void SetUp() override
    {
        // The running test's name is part of the path, so two tests of this fixture don't write
        // into one folder even when they run at the same time in separate processes.
        mFolder = fs::temp_directory_path()
            / ("sample-data-lint-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before `TearDown` may have left files under the same name, and the
        // checks would report on them.
        fs::remove_all(mFolder);
    }
    void TearDown() override { fs::remove_all(mFolder); }

    // Makes the folder on disk hold exactly `files`, then runs the whole check with `kTable`. The
    // folder stays in place afterwards, so a test can call this for the writing alone and go on to
    // another check.
    std::vector<datalint::Finding> Lint(const Files& files)
    {
        // Without this, a file that one case adds, such as gui/Moon.png, would still lie there for
        // the next case and be reported again.
        fs::remove_all(mFolder);
        for (const auto& [rel, bytes] : files) {
            // The keys are relative paths with folders in them, so the parents are made file by
            // file; making one that exists already is no error.
            fs::create_directories((mFolder / rel).parent_path());
            // Binary mode keeps the bytes as they are, which matters for UTF-16 text, pictures and
            // the case about a carriage return. The stream is a temporary, closed at the end of
            // the statement, so the file is complete before the check reads it.
            std::ofstream(mFolder / rel, std::ios::binary) << bytes;
        }
        return datalint::LintDataFolder(mFolder, kTable);
    }

    // Breaks a copy of `folder` as each case says and expects a finding of the case's own file,
    // key and problem among what the check reports.
    template <size_t N>
    void ExpectEachFoundForItsOwnReason(const Files& folder, const BrokenCase (&cases)[N])
    {
        // A single finding must match on all three points. Other findings beside it are allowed,
        // because one break can offend several rules: a renamed manifest group, for instance, may
        // leave its contents unfound as well.
        for (const BrokenCase& c : cases) {
            SCOPED_TRACE(c.name);
            // A fresh copy for every case; the breaks don't add up.
            Files files = folder;
            c.breakIt(files);
            auto findings = Lint(files);
            bool named = false;
            // The file is compared whole, the key and the problem by the text they contain. An
            // empty `key` or `problem` is contained in any string, so a case leaves one empty when
            // it doesn't matter.
            for (const auto& f : findings)
                named |= f.file == c.file && f.key.find(c.key) != std::string::npos
                    && f.problem.find(c.problem) != std::string::npos;
            // Not an ASSERT, so a case that fails doesn't hide the ones after it.
            EXPECT_TRUE(named) << "expected " << c.file << ": " << c.key << ": ..." << c.problem << "...\ngot:\n"
                               << AllFindings(findings);
        }
    }

    fs::path mFolder;
};

// Changes the first occurrence only, so `from` must be long enough to pick the right spot.
// `files.at` throws for a path the folder doesn't hold, rather than adding an empty file.
void Replace(Files& files, const std::string& file, const std::string& from, const std::string& to)
{
    std::string& text = files.at(file);
    size_t at = text.find(from);
    // Catches a case whose snippet no longer stands in the folder's text, for instance after an
    // edit to `CleanFolder`. The assertion leaves just this function, with the text unchanged.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The ground the broken cases stand on: as the unspoiled folder yields nothing, a finding in a
// broken one comes from its break.
TEST_F(SampleDataLintTest, CleanFolderPasses)
{
    auto findings = Lint(CleanFolder());
    EXPECT_TRUE(findings.empty()) << AllFindings(findings);
}

TEST_F(SampleDataLintTest, EachBrokenFolderFailsForItsOwnReason)
{
    // Most cases make one small edit. Where `Replace` is used, the old text must be spelled as
    // `CleanFolder` has it; where a file is assigned or added, its old content doesn't matter.
    const BrokenCase cases[] = {
        {"cel rows do not divide the picture",
            [](Files& f) { Replace(f, "resources.xml", "rows=\"2\"", "rows=\"3\""); }, "resources.xml",
            "menu/loading/background", "do not divide"},
        {"font id missing from the manifests",
            [](Files& f) { Replace(f, "skin_en.xml", "id=\"font/a\"", "id=\"font/b\""); }, "skin_en.xml",
            "menu/main/welcome/font/@id", "font/b"},
        {"playlist line naming no file", [](Files& f) { f["music/playlist.txt"] += "data/music/gone.ogg\n"; },
            "music/playlist.txt", "data/music/gone.ogg", "names no file"},
        {"playlist with a carriage return", [](Files& f) { f["music/playlist.txt"] = "data/music/a.ogg\r\n"; },
            "music/playlist.txt", "", "carriage return"},
        {"playlist with an empty line", [](Files& f) { f["music/playlist.txt"] += "\n"; }, "music/playlist.txt",
            "line 2", "empty line"},
        {"value ending in a slash", [](Files& f) { Replace(f, "skin_en.xml", "<welcome>", "<welcome note=\"a/\">"); },
            "skin_en.xml", "welcome/@note", "ends in"},
        {"value in single quotes", [](Files& f) { Replace(f, "skin_en.xml", "id=\"font/a\"", "id='font/a'"); },
            "skin_en.xml", "font/@id", "double quotes"},
        {"numeric character reference",
            [](Files& f) { Replace(f, "skin_en.xml", "<welcome>", "<welcome note=\"&#65;\">"); }, "skin_en.xml",
            "welcome/@note", "numeric"},
        {"comment without blanks", [](Files& f) { f["common_skin.xml"] = "<!--shared-->\n<menu />\n"; },
            "common_skin.xml", "line", "comment"},
        {"non-ASCII text without a byte-order mark",
            [](Files& f) { Replace(f, "en.xml", "Brakken", "Br\xC3\xA4kken"); }, "en.xml", "", "byte-order mark"},
        {"section without its own defaults",
            [](Files& f) { Replace(f, "resources.xml", "    <SetDefaults path=\"data\" idprefix=\"\" />\n", ""); },
            "resources.xml", "Resources Init", "SetDefaults"},
        {"group that is never loaded",
            [](Files& f) { Replace(f, "resources_en.xml", "id=\"Common\"", "id=\"Chapter1\""); }, "resources_en.xml",
            "Chapter1", "never loaded"},
        {"loading picture outside the first group",
            [](Files& f) { Replace(f, "resources.xml", "id=\"Init\"", "id=\"Common\""); }, "resources.xml",
            "menu/loading/background", "Init"},
        {"picture path with its extension",
            [](Files& f) { Replace(f, "resources.xml", "path=\"gui/back\"", "path=\"gui/back.png\""); },
            "resources.xml", "menu/loading/background", "extension"},
        {"picture path finding two files", [](Files& f) { f["gui/back.jpg"] = "\xFF\xD8"; }, "resources.xml",
            "menu/loading/background", "several files"},
        {"two pictures with one base name", [](Files& f) { f["gui/old/back.png"] = PngHeader(8, 4); },
            "gui/old/back.png", "", "base name"},
        {"alpha-looking picture name", [](Files& f) { f["gui/_glow.png"] = PngHeader(2, 2); }, "gui/_glow.png", "",
            "\"_\""},
        {"upper-case file name", [](Files& f) { f["gui/Moon.png"] = PngHeader(2, 2); }, "gui/Moon.png", "",
            "lower case"},
        {"glyph outside its atlas",
            [](Files& f) {
                // The rectangle (6 0 4 4) runs from x 6 to 10, two pixels past the atlas, which is
                // 8 wide.
                f["fonts/a.txt"] = Utf16("CreateLayer Main;\nLayerSetImage Main \"a-atlas\";\n"
                                         "LayerSetImageMap Main (\"A\") ((6 0 4 4));\n");
            },
            "fonts/a.txt", "LayerSetImageMap Main", "outside"},
        {"font description in 8-bit text", [](Files& f) { f["fonts/a.txt"] = "CreateLayer Main;\n"; }, "fonts/a.txt",
            "font/a", "UTF-16"},
        {"skin sound naming no sound",
            [](Files& f) { Replace(f, "skin_en.xml", "path=\"sound/chime\"", "path=\"gui/back\""); }, "skin_en.xml",
            "menu/main/measuring-sound/@path", "finds no file"},
        {"key missing", [](Files& f) { Replace(f, "en.xml", "<window_name>Brakken</window_name>", ""); }, "en.xml",
            "menu/window_name", "missing"},
        {"key of the wrong type",
            [](Files& f) { Replace(f, "skin_en.xml", "position=\"10; 20\"", "position=\"ten; 20\""); }, "skin_en.xml",
            "menu/main/@position", "type"},
        {"object picture without alpha", [](Files& f) { f["gui/objects/cup.png"] = PngHeader(4, 4, true); },
            "gui/objects/cup", "", "opaque everywhere"},
        {"object picture that is no PNG",
            [](Files& f) {
                // The PNG has to go, so that the base name cup leads to the JPEG alone and the
                // finding is about the kind of file, not about two files of one name.
                f.erase("gui/objects/cup.png");
                f["gui/objects/cup.jpg"] = "\xFF\xD8";
            },
            "gui/objects/cup", "", "not a PNG"},
        {"malformed XML", [](Files& f) { f["skin_en.xml"] = "<menu><main></menu>\n"; }, "skin_en.xml", "", "match"},
    };
    ExpectEachFoundForItsOwnReason(CleanFolder(), cases);
}

// A clean folder with a button of the style "small" (a 60-pixel picture, the font "font/a" whose
// "A" and "B" advance 10 pixels each) and the story's dialogs, whose answers use the same style.
Files ButtonFolder()
{
    // Built on the clean folder by edits, so whatever that folder must satisfy holds here too. The
    // additions hang together: the style "small" needs its state pictures, font, colours and
    // sounds, the captions need widths in that font, and the talker needs a portrait.
    Files files = CleanFolder();
    // The first closing tag is replaced by text that adds the portrait to the group Init, closes
    // it, and opens a group Common. The new group gets a SetDefaults of its own, as a section
    // without one is itself a finding.
    Replace(files, "resources.xml", "  </Resources>",
        "    <Image id=\"root/quests/talkers/elder\" path=\"gui/back\" />\n"
        "  </Resources>\n  <Resources id=\"Common\">\n    <SetDefaults path=\"data\" idprefix=\"\" />\n"
        "    <Image id=\"menu/buttons/small/normal\" path=\"gui/button\" />\n"
        "    <Image id=\"menu/buttons/small/active\" path=\"gui/button\" />\n"
        "    <Image id=\"menu/buttons/small/selected\" path=\"gui/button\" />\n"
        "    <Image id=\"menu/buttons/small/disabled\" path=\"gui/button\" />\n  </Resources>");
    // The font file is listed a second time, under the id that belongs to the button style. Both
    // ids lead to fonts/a.txt, so the widths set below count for either.
    Replace(files, "resources_en.xml", "  </Resources>",
        "    <Font id=\"menu/buttons/small/font\" path=\"fonts/a.txt\" />\n  </Resources>");
    // All four state ids lead to this one picture. Its width of 60 sets how long a caption may be:
    // the cases below expect room for 36 pixels of text.
    files["gui/button.png"] = PngHeader(60, 8);
    // Replaces the clean font by one that states its advances. With 10 pixels for "A" and for "B",
    // the width of a caption is ten times its letters: "AB" takes 20 of the 36.
    files["fonts/a.txt"] = Utf16("CreateLayer Main;\nLayerSetImage Main \"a-atlas\";\n"
                                 "LayerSetCharWidths Main (\"A\" \"B\") (10 10);\n"
                                 "LayerSetImageMap Main (\"A\" \"B\") ((0 0 4 4) (4 0 4 4));\n");
    std::string style = "  <buttons>\n    <small dimensions=\"0; 0\" sound_path=\"data/sound/small_%state%\">\n";
    // These four are the states that have a colour and a picture. The sounds written further down
    // go by a different set of four names.
    for (const char* state : {"normal", "active", "selected", "disabled"})
        style += std::string("      <") + state + " color=\"1; 2; 3\" />\n";
    // Closes the style and adds two users of it: the answers of a dialog and a plain button "ok".
    // The button's `text_path` leads to the caption put into en.xml below.
    style += "    </small>\n  </buttons>\n  <quest_dialog>\n    <answer type=\"small\" text_path=\"ok\" "
             "position=\"0; 0\" />\n  </quest_dialog>\n  <ok type=\"small\" text_path=\"ok\" position=\"0; 0\" />\n";
    // The closing tag is put back after the added text, so the new elements end up as the last
    // children of the menu.
    Replace(files, "skin_en.xml", "</menu>", style + "</menu>");
    // One sound for each name that `%state%` in the style's `sound_path` can become, such as
    // sound/small_selected.ogg.
    for (const char* state : {"selected", "deselected", "activated", "deactivated"})
        files[std::string("sound/small_") + state + ".ogg"] = "OggS";
    Replace(files, "en.xml", "</menu>", "<buttons><ok>AB</ok></buttons></menu>");
    files["logic/levels/dialogs.xml"] = "<quests>\n  <q>\n    <sub_quests>\n      <d1>\n        <dialog>\n"
                                        "          <question talker=\"elder\" text=\"Which?\">\n"
                                        "            <answer text=\"AB\">\n              <dialog>\n"
                                        "                <phrase talker=\"elder\" text=\"Far.\" />\n"
                                        "              </dialog>\n            </answer>\n"
                                        "            <answer text=\"BA\" />\n          </question>\n"
                                        "        </dialog>\n      </d1>\n    </sub_quests>\n  </q>\n</quests>\n";
    return files;
}

TEST_F(SampleDataLintTest, ButtonsCaptionsAndDialogsFailForTheirOwnReason)
{
    // This folder is larger than the clean one and needs its own proof that it yields nothing
    // before it is broken.
    auto clean = Lint(ButtonFolder());
    EXPECT_TRUE(clean.empty()) << AllFindings(clean);
    // The limits in numbers: "ABBA" is 4 letters of 10 pixels, 40 against the 36 that fit, and
    // "BABAB" is 50. Both captions use just the letters whose advance the font states.
    const BrokenCase cases[] = {
        {"caption wider than its button", [](Files& f) { Replace(f, "en.xml", "<ok>AB</ok>", "<ok>ABBA</ok>"); },
            "skin_en.xml", "menu/ok", "\"ABBA\" is 40 pixels wide; a button of the style \"small\" holds 36"},
        {"answer wider than its button",
            [](Files& f) { Replace(f, "logic/levels/dialogs.xml", "text=\"BA\"", "text=\"BABAB\""); },
            "logic/levels/dialogs.xml", "answer on line 12", "\"BABAB\" is 50 pixels wide"},
        {"talker without a portrait",
            [](Files& f) {
                Replace(f, "logic/levels/dialogs.xml", "phrase talker=\"elder\"", "phrase talker=\"hero\"");
            },
            "logic/levels/dialogs.xml", "phrase on line 9", "root/quests/talkers/hero"},
        {"nested answer that only goes back",
            [](Files& f) {
                Replace(f, "logic/levels/dialogs.xml", "<phrase talker=\"elder\" text=\"Far.\" />",
                    "<question talker=\"elder\" text=\"Far.\"><answer text=\"Back\" /></question>");
            },
            "logic/levels/dialogs.xml", "answer on line 9", "\"Back\" of a nested dialog only goes back"},
    };
    ExpectEachFoundForItsOwnReason(ButtonFolder(), cases);
}

} // namespace

// Placement files: a place naming an object must be in the form the level editor fits it to (the
// picture's size, the junction point as the anchor), or the editor redraws it and saves the change.
TEST_F(SampleDataLintTest, APlaceNotFittedToItsPictureIsFoundByFileAndPlace)
{
    namespace logic = tovak::brakken::logic;
    // The place fitted to this picture follows from its numbers: 4 by 8 with the junction point
    // (2, 3) gives the size 4 by 8 and the anchor (2/4, 3/8), that is (0.5, 0.375). The clean
    // folder's cup is 4 by 4, so it is replaced below.
    Files files = CleanFolder();
    files["logic/objects/static.xml"]
        = "<objects>\n  <obj0>\n    <name value=\"cup\" />\n"
          "    <presentation file_name=\"cup\" junction_point=\"2; 3\" />\n  </obj0>\n</objects>\n";
    files["gui/objects/cup.png"] = PngHeader(4, 8);
    // Called to write the files out. Its findings are dropped, as this test is about the placement
    // file alone.
    Lint(files);
    std::vector<datalint::Finding> unread;
    const auto pictures = datalint::ReadStandingPictures(mFolder, unread);
    // Without the cup in the map, every place naming it would be judged as one the catalogue
    // lacks, and the cases would say nothing about fitting. Hence the ASSERT, with the reader's
    // own findings as the explanation.
    ASSERT_EQ(pictures.count("cup"), 1u) << AllFindings(unread);

    struct Case {
        const char* name;
        const char* object;
        float width, height, anchor_x, anchor_y;
        bool found;
    };
    // Each unfitted case for "cup" departs from the fitted one in one respect, the size or the
    // anchor. The free place has neither of the fitted values and still passes, since it names no
    // picture to be measured against.
    const Case cases[] = {
        {"fitted", "cup", 4, 8, 0.5f, 0.375f, false},
        {"the drawn size as the picture's", "cup", 2, 4, 0.5f, 0.375f, true},
        {"the anchor at the middle", "cup", 4, 8, 0.5f, 0.5f, true},
        {"a free place keeps any form", "", 2, 4, 0.5f, 0.5f, false},
        {"an object the catalogue lacks", "jug", 4, 8, 0.5f, 0.375f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logic::Presentation at(0, 0, {10.0f, 10.0f}, 1, true);
        at.m_params.m_size = {c.width, c.height};
        at.m_params.m_anchor = {c.anchor_x, c.anchor_y};
        // The corners are 2 by 4 in every case, half the picture's size. Drawing a picture smaller
        // is therefore no finding in itself; the second case fails because it gives that drawn
        // size as `m_size`.
        at.m_params.m_corners = logic::default_corners({2.0f, 4.0f}, at.m_params.m_anchor);
        logic::Place place(at);
        place.m_obj_name = c.object;
        logic::LevelMarking layout;
        // The name has no extension. `write_places` puts the places next to it as a.dat, the file
        // the check is then pointed at.
        layout.m_name = (mFolder / "logic/levels/a").string();
        fs::create_directories(mFolder / "logic/levels");
        // An empty place goes first, so the one under test has index 1. The expected key "place 1"
        // thus shows that the finding counts places from 0 and picks the right one.
        layout.set_places({logic::Place(), place});
        layout.write_places();
        const auto findings = datalint::CheckPlacesFile(mFolder, "logic/levels/a.dat", pictures);
        if (!c.found) {
            EXPECT_TRUE(findings.empty()) << AllFindings(findings);
            continue;
        }
        ASSERT_EQ(findings.size(), 1u) << AllFindings(findings);
        EXPECT_EQ(findings[0].file, "logic/levels/a.dat");
        EXPECT_EQ(findings[0].key, std::string("place 1 \"") + c.object + "\"");
    }
}

// A level's search: a catalogue of sixteen kinds (the first two carrying the key "cup"), four
// spare ones a task may ask for (randomable, titled "t16" to "t19") and two rooms, and levels of a
// given mode, named places of given kinds and free places, each drawn over the box of 128 by 128
// around its point (the catalogue has no pictures), all of them close together; and places apart.
struct Spot {
    // An extra place set away from the row of close ones, to test what stands around it.
    const char* object; // "" for a free place
    float x, y;
};
// One level as `WriteSearchLevel` lays it out. The order is fixed: the backdrop is place 0, then
// the named places, then the free ones, then those in `apart`. With 40 named and 2 free, the first
// place apart is number 43, the number the cases expect.
struct SearchLevel {
    std::string name;
    // Starts inside the opening tag and must close it: attributes first, then ">", then the
    // children. The writer adds the end tag.
    std::string play_params; // the play_params element's attributes and children
    int places; // named, on plane 0, besides the backdrop
    int kinds; // cycled through
    const char* room;
    int free = 2; // free places after the named ones
    std::vector<Spot> apart = {};
};

// The numbers of the kinds decide their part: o0 and o1 carry the key, o16 to o19 are the spare
// ones, and the rest are plain scenery. A level that cycles through 17 kinds therefore places the
// spare o16 as well.
std::string SearchCatalogue()
{
    std::string objects = "<objects>\n";
    for (int i = 0; i < 20; ++i) {
        const std::string n = std::to_string(i);
        objects += "  <obj" + n + ">\n    <name value=\"o" + n + "\" />\n"
            + (i >= 16 ? "    <randomable value=\"true\" />\n" : "") + "    <presentation file_name=\"o" + n
            + "\" junction_point=\"2; 3\"" + (i < 2 ? " key0=\"cup\"" : "")
            + (i >= 16 ? " title_key=\"t" + n + "\"" : "") + " />\n  </obj" + n + ">\n";
    }
    // The rooms belong to the group Backdrops and are separate entries, so two levels can share a
    // room or differ in it.
    for (const char* room : {"room", "hall"})
        objects += std::string("  <") + room + ">\n    <name value=\"" + room
            + "\" />\n    <group value=\"Backdrops\" />\n    <presentation file_name=\"" + room
            + "\" junction_point=\"400; 300\" />\n  </" + room + ">\n";
    return objects + "</objects>\n";
}

// Writes the two files of a level, the settings as .xml and the places as .dat. The catalogue
// isn't written here; the caller does that once for all the levels of a case.
void WriteSearchLevel(const fs::path& data, const SearchLevel& level)
{
    namespace logic = tovak::brakken::logic;
    // A level's name holds a folder, as in "a/one", so the directory above the file has to be made
    // and not just logic/levels.
    fs::create_directories((data / "logic/levels" / level.name).parent_path());
    std::ofstream(data / "logic/levels" / (level.name + ".xml"))
        << "<file>\n  <level>\n    <play_params " << level.play_params << "</play_params>\n  </level>\n</file>\n";
    std::list<logic::Place> places;
    logic::Place room(logic::Presentation(0, 0, {400.0f, 300.0f}, 0, true));
    room.m_obj_name = level.room;
    places.push_back(room);
    // Named and free places share one row, 10 apart at y 100. With boxes 128 wide, neighbours
    // overlap broadly, so none of these places is short of company and just those in `apart` can
    // be.
    for (int i = 0; i < level.places + level.free; ++i) {
        logic::Place place(logic::Presentation(0, 0, {float(i * 10), 100.0f}, i + 1, true));
        // The remainder spreads the kinds evenly: 40 places over 15 kinds use o0 to o14, then
        // start again at o0. An empty name makes the place free.
        place.m_obj_name = i < level.places ? "o" + std::to_string(i % level.kinds) : "";
        places.push_back(place);
    }
    for (const Spot& spot : level.apart) {
        logic::Place place(logic::Presentation(0, 0, {spot.x, spot.y}, 90, true));
        place.m_obj_name = spot.object;
        places.push_back(place);
    }
    logic::LevelMarking layout;
    layout.m_name = (data / "logic/levels" / level.name).string();
    layout.set_places(places);
    layout.write_places();
}

TEST_F(SampleDataLintTest, ALevelWithTooLittleToSearchIsFoundForItsOwnReason)
{
    // Asks for the two titles it names and one drawn from the four spare ones.
    auto titles = [](int num) {
        // Neither "a" nor "b" is a title in the catalogue, so the two named tasks take nothing
        // from the spare ones. With `num` 3, one task is left to draw from t16 to t19.
        return "play_mode=\"by_title\">\n<necessary_objects num=\"" + std::to_string(num)
            + "\" obj0=\"a\" obj1=\"b\" />\n";
    };
    struct Case {
        const char* name;
        std::vector<SearchLevel> levels;
        const char* file; // empty: no finding
        const char* problem; // in the finding's key and problem
    };
    // The first case meets each rule with little to spare, and the others shift one number. 37
    // named and 2 free places make 39 objects; 10 kinds and the 4 spare ones make 14. For the
    // places apart, a box at x 600 ends at 664 and one at 744 begins at 680, a gap of 16 that
    // still counts; moving the other from y 372 to 355 opens a gap of 17, which doesn't.
    const Case cases[] = {
        {"a search", {{"a/one", titles(3), 40, 15, "room"}}, "", ""},
        {"39 objects", {{"a/one", titles(3), 37, 15, "room"}}, "logic/levels/a/one.dat", "39 placed object(s)"},
        {"14 kinds (the free places add the four spare ones)", {{"a/one", titles(3), 40, 10, "room"}},
            "logic/levels/a/one.dat", "14 kind(s)"},
        {"no task beyond the titles named", {{"a/one", titles(2), 40, 15, "room"}}, "logic/levels/a/one.xml",
            "every start gives the same list"},
        {"as many further tasks as spare titles", {{"a/one", titles(6), 40, 15, "room", 4}}, "logic/levels/a/one.xml",
            "4 further task(s) from 4 candidate(s)"},
        {"a spare title standing on the level is no candidate", {{"a/one", titles(5), 40, 17, "room", 3}},
            "logic/levels/a/one.xml", "3 further task(s) from 3 candidate(s)"},
        {"fewer free places than further tasks", {{"a/one", titles(4), 40, 15, "room", 1}}, "logic/levels/a/one.xml",
            "into 1 free place(s)"},
        {"as many keyed objects asked as placed",
            {{"a/one",
                "play_mode=\"by_keys\">\n<necessary_objects output_group=\"1\">\n"
                "<group0 title=\"t\" num=\"2\" key0=\"cup\" />\n</necessary_objects>\n",
                40, 15, "room"}},
            "logic/levels/a/one.xml", "carrying \"cup\""},
        {"the same room twice", {{"a/one", titles(3), 40, 15, "room"}, {"a/two", titles(3), 40, 15, "room"}},
            "logic/levels/a/two.dat", "the room of a/one again"},
        // The places close together lie at y = 100; the box of a place at y = 500 is 272 below.
        {"a free place apart, among two",
            {{"a/one", titles(3), 40, 15, "room", 2, {{"", 600, 500}, {"o1", 744, 500}, {"o2", 600, 372}}}}, "", ""},
        {"a free place apart", {{"a/one", titles(3), 40, 15, "room", 2, {{"", 600, 500}}}}, "logic/levels/a/one.dat",
            "free place 43 at (600, 500): 0 other object(s)"},
        {"a free place apart beside one, the other 17 off",
            {{"a/one", titles(3), 40, 15, "room", 2, {{"", 600, 500}, {"o1", 744, 500}, {"o2", 600, 355}}}},
            "logic/levels/a/one.dat", "free place 43 at (600, 500): 1 other object(s) drawn over it or within 16"},
        {"an object the list names apart",
            {{"a/one", "play_mode=\"by_title\">\n<necessary_objects num=\"3\" obj0=\"a\" obj1=\"t19\" />\n", 40, 15,
                "room", 2, {{"o19", 600, 500}}}},
            "logic/levels/a/one.dat", "place 43 \"o19\" at (600, 500): 0 other object(s)"},
        {"an object carrying the key asked for apart",
            {{"a/one",
                "play_mode=\"by_keys\">\n<necessary_objects output_group=\"1\">\n"
                "<group0 title=\"t\" num=\"1\" key0=\"cup\" />\n</necessary_objects>\n",
                40, 15, "room", 2, {{"o1", 600, 500}}}},
            "logic/levels/a/one.dat", "place 43 \"o1\" at (600, 500): 0 other object(s)"},
        {"scenery apart hides no task", {{"a/one", titles(3), 40, 15, "room", 2, {{"o5", 600, 500}}}}, "", ""},
        {"four differences",
            {{"a/one", "play_mode=\"search_differences\">\n<necessary_objects num=\"4\" />\n", 10, 5, "room"}},
            "logic/levels/a/one.xml", "4 difference(s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(mFolder);
        fs::create_directories(mFolder / "logic/objects");
        std::ofstream(mFolder / "logic/objects/static.xml") << SearchCatalogue();
        std::vector<std::string> names;
        // The names go to the check in this order. When two levels share a room, the finding is
        // expected on the later one.
        for (const SearchLevel& level : c.levels) {
            WriteSearchLevel(mFolder, level);
            names.push_back(level.name);
        }
        const auto findings = datalint::CheckLevelRules(mFolder, names);
        if (!*c.file) {
            EXPECT_TRUE(findings.empty()) << AllFindings(findings);
            continue;
        }
        // Exactly one finding, unlike the cases of broken folders: a level here must offend one
        // rule and keep the others, so a change to `SearchLevel` or the catalogue has to be
        // weighed against every case.
        ASSERT_EQ(findings.size(), 1u) << AllFindings(findings);
        EXPECT_EQ(findings[0].file, c.file);
        // Key and problem are joined because some expected texts run across both, such as "free
        // place 43 at (600, 500): 0 other object(s)", where the part before the colon is the key.
        EXPECT_NE((findings[0].key + ": " + findings[0].problem).find(c.problem), std::string::npos)
            << AllFindings(findings);
    }
}

// A search by image of icons or parts shows each task as the picture of its presentation's name
// in that representation's folder: the two it names (o0 and o1) and the four spare ones its
// further tasks are drawn from (o16 to o19) each need one; by contour the object's own does.
TEST_F(SampleDataLintTest, ASearchByImageNeedsARepresentationForEveryTaskItMayAskFor)
{
    // Every kind that may be asked for, though a single start asks for four: the two named and two
    // drawn from the spare ones. Since the draw can fall on any of those, all four need their
    // picture.
    const std::vector<std::string> asked = {"o0", "o1", "o16", "o17", "o18", "o19"};
    struct Case {
        const char* name;
        const char* image_type;
        const char* folder; // where the pictures are written
        const char* left_out; // the one not written, or ""
        const char* problem; // empty: no finding
    };
    const Case cases[] = {
        {"every icon there", "icon", "icons", "", ""},
        {"a spare one's icon missing", "icon", "icons", "o18", "representations/icons/o18 for the task \"o18\""},
        {"a named one's icon missing", "icon", "icons", "o0", "representations/icons/o0 for the task \"o0\""},
        {"parts looked for in their own folder", "part", "parts", "o1", "representations/parts/o1"},
        {"no icons by contour", "contour", "none", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(mFolder);
        fs::create_directories(mFolder / "logic/objects");
        std::ofstream(mFolder / "logic/objects/static.xml") << SearchCatalogue();
        WriteSearchLevel(mFolder,
            {"a/one",
                std::string("play_mode=\"by_image\" image_type=\"") + c.image_type
                    + "\">\n<necessary_objects num=\"4\" obj0=\"o0\" obj1=\"o1\" />\n",
                40, 15, "room"});
        // For the contour case this is a folder called "none", which no kind of representation is
        // named after, so its pictures can't be what makes the case pass.
        const fs::path folder = mFolder / "gui/objects/representations" / c.folder;
        fs::create_directories(folder);
        for (const std::string& name : asked)
            if (name != c.left_out)
                std::ofstream(folder / (name + ".png"), std::ios::binary) << PngHeader(8, 8);
        // No key is given, so any will do; the kind left out shows in the problem's text. Exactly
        // one finding also means that the five pictures that are there aren't reported.
        ExpectFinding(datalint::CheckLevelRules(mFolder, {"a/one"}), *c.problem ? "logic/levels/a/one.xml" : "",
            nullptr, c.problem);
    }
}

// The field draws a picture shrunk onto smaller upright corners with its full-size junction point
// at the place's point: clutter so placed stands where the picture is drawn, not where its
// corners lie. A free place at (400, 300) draws a spare picture of 128 by 128 standing on its
// junction (64, 118), over y 182 to 310; clutter drawn at 52 by 52 with its foot at a spot
// (its place 38 right of and 70 below that spot) covers y - 48 to y + 4 there, its corners y + 22
// to y + 74.
TEST(TaskSurroundingsTest, ShrunkClutterCountsWhereTheFieldDrawsIt)
{
    namespace logic = tovak::brakken::logic;
    // Layout and pictures are built in memory, so this test needs no folder and no fixture. One
    // picture serves for both entries, and they differ just in whether a random fill may use them.
    datalint::StandingPicture picture;
    picture.width = picture.height = 128;
    picture.junction_x = 64.0f;
    picture.junction_y = 118.0f;
    std::map<std::string, datalint::StandingPicture> pictures{{"clutter", picture}, {"spare", picture}};
    // The free place takes its extent from what may be drawn on it. With this the sole randomable
    // entry, that is the spare picture and not the clutter.
    pictures["spare"].randomable = true;
    struct Case {
        const char* name;
        float spot_y; // both pieces of clutter, at x 340 and 460
        size_t found;
    };
    // In numbers: the free place's picture ends at y 310. With the spot at 360, the clutter is
    // drawn from 312, a gap of 2, while its corners begin at 382; judged by its corners it would
    // be too far off. With the spot at 450 it is drawn from 402, a gap of 92.
    const Case cases[] = {
        {"drawn 2 below the place's picture, their corners 72 below", 360.0f, 0},
        {"drawn 92 below it", 450.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logic::LevelMarking layout;
        // Added first, so it has the index 0 that the expected key names. It is given no object,
        // which makes it a free place.
        layout.m_places.emplace_back(logic::Presentation(0, 0, {400.0f, 300.0f}, 10, true));
        for (const float x : {340.0f, 460.0f}) {
            // The offsets undo the field's way of drawing. The picture's upper left corner lies at
            // the place's point less the full-size junction, (x + 38 - 64, y + 70 - 118), which is
            // (x - 26, y - 48). Drawn 52 wide from there, it is centred on x, with its foot 48
            // further down, on the spot.
            logic::Presentation at(0, 0, {x + 38.0f, c.spot_y + 70.0f}, 1, true);
            at.m_params.m_size = {128.0f, 128.0f};
            at.m_params.m_anchor = {0.5f, 118.0f / 128.0f};
            // The picture's size stays 128 while the corners span 52. That difference is what
            // marks the place as shrunk.
            at.m_params.m_corners = logic::default_corners({52.0f, 52.0f}, at.m_params.m_anchor);
            layout.m_places.emplace_back(at);
            layout.m_places.back().m_obj_name = "clutter";
        }
        std::vector<datalint::Finding> findings;
        // The predicate is false for every picture, so none of the clutter counts as an object
        // asked for, and the free place is the one thing that can be found wanting.
        datalint::CheckTaskSurroundings(
            "a.dat", layout, pictures, [](const datalint::StandingPicture&) { return false; }, {}, findings);
        ASSERT_EQ(findings.size(), c.found) << AllFindings(findings);
        if (c.found) {
            EXPECT_EQ(findings[0].key, "free place 0 at (400, 300)");
        }
    }
}

namespace {

// A differences level: scenery "s" in both pictures (not taken by a click), an item "i", and the
// differences "d" the start makes, each on its place (beside scenery, turned or scaled, or alone).
struct DifferencePlace {
    // The order of these in a list matters, as `WriteDifferencesLevel` turns it into the order of
    // drawing.
    const char* object; // "" for a free place
    float x, y;
    float angle, scale;
};

// `scenery_picture`: the picture the scenery draws, that of a difference when it shares one.
void WriteDifferencesLevel(
    const fs::path& data, int num, const std::vector<DifferencePlace>& spots, const std::string& scenery_picture)
{
    namespace logic = tovak::brakken::logic;
    fs::create_directories(data / "logic/objects");
    // The three kinds differ in the marks that decide their part: "s" can't be taken, "i" is an
    // item, and "d" has neither mark and so may become a difference. No picture files are written.
    std::ofstream(data / "logic/objects/static.xml")
        << "<objects>\n  <obj0>\n    <name value=\"s\" />\n    <presentation file_name=\"" << scenery_picture
        << "\" takeable=\"False\" />\n"
           "  </obj0>\n  <obj1>\n    <name value=\"d\" />\n    <presentation file_name=\"d\" />\n  </obj1>\n"
           "  <obj2>\n    <name value=\"i\" />\n    <item value=\"true\" />\n    <presentation file_name=\"i\" />\n"
           "  </obj2>\n</objects>\n";
    // The window gives the field of 400 by 600 over which the differences have to be spread.
    std::ofstream(data / "logic/levels/a.xml")
        << "<file>\n  <level>\n    <play_params play_mode=\"search_differences\">\n      <necessary_objects num=\""
        << num << "\" />\n    </play_params>\n    <window0 position=\"0; 0\" dimensions=\"400; 600\" />\n"
        << "  </level>\n</file>\n";
    std::list<tovak::brakken::logic::Place> places;
    // Each spot gets a level one above the last, so a thing later in the list is drawn over the
    // earlier ones. The case with scenery after a difference depends on this.
    int level = 1;
    for (const DifferencePlace& spot : spots) {
        logic::Place place(logic::Presentation(0, 0, {spot.x, spot.y}, level++, true));
        place.m_obj_name = spot.object;
        // Both setters report whether they could do it. A refusal would leave a place that looks
        // like a plain one and change the count of kinds, so it fails the test instead of passing
        // unnoticed.
        if (!place.m_presentations[0].m_params.set_angle(spot.angle)
            || !place.m_presentations[0].m_params.set_scale(spot.scale))
            ADD_FAILURE() << "cannot turn or scale a place";
        places.push_back(place);
    }
    logic::LevelMarking layout;
    layout.m_name = (data / "logic/levels/a").string();
    layout.set_places(places);
    layout.write_places();
}

// Takes the first list by value and appends to that copy, so the shared lists of the test stay as
// they are. What comes in `then` is drawn later.
std::vector<DifferencePlace> Joined(std::vector<DifferencePlace> first, const std::vector<DifferencePlace>& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

} // namespace

TEST_F(SampleDataLintTest, ADifferencesLevelWhoseStartMakesOtherOrAlikeDifferencesIsFound)
{
    // Three pieces of scenery and one item, none of which may differ as long as "s" draws its own
    // picture.
    const std::vector<DifferencePlace> scenery
        = {{"s", 40, 100, 0, 1}, {"s", 300, 120, 0, 1}, {"i", 200, 300, 0, 1}, {"s", 60, 500, 0, 1}};
    // Five of four kinds over the whole picture: the first changes the scenery at (300, 120).
    const std::vector<DifferencePlace> laid_out = {{"d", 301, 120, 0, 1}, {"d", 40, 200, 1.5f, 1},
        {"d", 350, 550, 0, 1.3f}, {"d", 60, 560, 0, 1}, {"d", 200, 400, 0, 1}};
    // None is turned, scaled or set beside scenery, so all five are of one kind. They lie near the
    // corners and the middle, which keeps the rule about spreading out of this case.
    const std::vector<DifferencePlace> alike = {
        {"d", 20, 20, 0, 1}, {"d", 380, 20, 0, 1}, {"d", 20, 580, 0, 1}, {"d", 380, 580, 0, 1}, {"d", 200, 310, 0, 1}};
    // Changed scenery, a turned one, a scaled one and plain ones, as in `laid_out`, but all
    // between x 301 and 380 and y 120 and 200, one corner of the field of 400 by 600.
    const std::vector<DifferencePlace> huddled = {{"d", 301, 120, 0, 1}, {"d", 320, 140, 1.5f, 1},
        {"d", 340, 160, 0, 1.3f}, {"d", 360, 180, 0, 1}, {"d", 380, 200, 0, 1}};
    struct Case {
        const char* name;
        int num;
        std::vector<DifferencePlace> places;
        const char* problem; // empty: no finding
        const char* scenery_picture = "s";
    };
    // When the scenery draws "d", its three pieces join the five laid out, which gives the 8
    // expected. The item is listed first there, so that nothing but objects that may differ
    // follows the first of them, and the rule about the order isn't broken too.
    const Case cases[] = {
        {"laid out", 5, Joined(scenery, laid_out), ""},
        // The catalogue keeps one presentation a picture: the difference's makes the scenery
        // takeable, and the start may make it a difference in place of one laid out.
        {"scenery drawing a difference's picture", 5,
            Joined(
                {{"i", 200, 300, 0, 1}, {"s", 40, 100, 0, 1}, {"s", 300, 120, 0, 1}, {"s", 60, 500, 0, 1}}, laid_out),
            "8 object(s) that may differ, for 5", "d"},
        {"more asked than laid out", 6, Joined(scenery, laid_out), "5 object(s) that may differ, for 6"},
        {"scenery after a difference", 5, Joined(laid_out, scenery), "scenery after a difference"},
        {"a free place", 5, Joined(Joined(scenery, {{"", 100, 100, 0, 1}}), laid_out), "filled at random"},
        {"all of one kind", 5, Joined(scenery, alike), "1 kind(s) of difference"},
        {"huddled in a corner", 5, Joined(scenery, huddled), "not spread"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(mFolder);
        // `WriteDifferencesLevel` makes just the folder of the catalogue, and the level's two
        // files need this one.
        fs::create_directories(mFolder / "logic/levels");
        WriteDifferencesLevel(mFolder, c.num, c.places, c.scenery_picture);
        ExpectFinding(
            datalint::CheckLevelRules(mFolder, {"a"}), *c.problem ? "logic/levels/a.dat" : "", nullptr, c.problem);
    }
}

namespace {

// A room for the room rules: pictures of 128 by 128 drawn whole ("c0" to "c3" clutter, "s" a
// spare thing the filling draws, "t" a thing a list names, each carrying the key of the backdrop
// "room"; "odd" clutter of another room), standing on their foot's middle, in a field of 400 by
// 400; the backdrop is left out of every count.
struct RoomSpot {
    // Where a thing's foot stands, not its middle: a spot at (72, 136) has its picture from (8, 8)
    // to (136, 136).
    const char* object; // "" for a free place
    float x, y;
    float scale = 1.0f;
    // Used for free places alone; `WriteRoomLevel` passes over it where an object is named. An
    // empty list makes a free place that takes things of any room.
    std::vector<std::string> keys = {"room"}; // that a free place asks for
};

void WriteRoomCatalogue(const fs::path& data)
{
    fs::create_directories(data / "logic/objects");
    fs::create_directories(data / "gui/objects");
    std::string objects = "<objects>\n";
    int n = 0;
    // The position in this list becomes the number in the element's tag. The name decides the
    // rest: "s" is the one a random fill may draw, "s" and "t" have titles a list can name, and
    // "odd" lacks the key "room".
    for (const std::string name : {"c0", "c1", "c2", "c3", "s", "t", "odd"}) {
        const std::string spare = name == "s" ? "    <randomable value=\"true\" />\n" : "";
        const std::string title = name == "s" || name == "t" ? " title_key=\"objects/" + name + "\"" : "";
        // The shared key "hall" stands first, so a kind suits the room only if the check looks
        // beyond `key0`.
        const std::string keys = name == "odd" ? " key0=\"hall\"" : " key0=\"hall\" key1=\"room\"";
        objects += "  <obj" + std::to_string(n) + ">\n    <name value=\"" + name + "\" />\n" + spare
            + "    <presentation file_name=\"" + name + "\" junction_point=\"64; 128\"" + title + keys + " />\n  </obj"
            + std::to_string(n) + ">\n";
        // Opaque throughout, so a thing covers its whole square and the share of the field covered
        // can be worked out by hand.
        std::ofstream(data / "gui/objects" / (name + ".png"), std::ios::binary) << PngHeader(128, 128, true);
        ++n;
    }
    objects += "  <room>\n    <name value=\"room\" />\n    <group value=\"Backdrops\" />\n"
               "    <presentation file_name=\"room\" junction_point=\"400; 300\" />\n  </room>\n</objects>\n";
    std::ofstream(data / "logic/objects/static.xml") << objects;
}

void WriteRoomLevel(
    const fs::path& data, const std::string& name, const std::string& play_params, const std::vector<RoomSpot>& spots)
{
    namespace logic = tovak::brakken::logic;
    fs::create_directories(data / "logic/levels");
    // The window of 400 by 400 is the field that the coverage is measured against.
    std::ofstream(data / "logic/levels" / (name + ".xml"))
        << "<file>\n  <level>\n    <play_params " << play_params
        << "</play_params>\n    <window0 position=\"0; 0\" dimensions=\"400; 400\" />\n  </level>\n</file>\n";
    std::list<logic::Place> places;
    logic::Place room(logic::Presentation(0, 0, {400.0f, 300.0f}, 0, true));
    room.m_obj_name = "room";
    places.push_back(room);
    // The backdrop has level 0, so the things start at 1 and lie above it, each over the one
    // before.
    int level = 1;
    for (const RoomSpot& spot : spots) {
        logic::Presentation at(0, 0, {spot.x, spot.y}, level++, true);
        // The anchor (0.5, 1) is the catalogue's junction point (64, 128) over the picture's 128
        // by 128, so a thing stands on the spot with its foot. A free place names no picture and
        // keeps the form it was built with.
        if (*spot.object) {
            at.m_params.m_anchor = {0.5f, 1.0f};
            at.m_params.m_corners = logic::default_corners({128.0f, 128.0f}, at.m_params.m_anchor);
        }
        if (!at.m_params.set_scale(spot.scale))
            ADD_FAILURE() << "cannot scale a place";
        logic::Place place(at);
        place.m_obj_name = spot.object;
        // The default key "room" is in every spot, named or not; the test inside the loop keeps it
        // off the named ones.
        for (const std::string& key : spot.keys)
            if (!*spot.object)
                place.m_keys.add(key);
        places.push_back(place);
    }
    logic::LevelMarking layout;
    layout.m_name = (data / "logic/levels" / name).string();
    layout.set_places(places);
    layout.write_places();
}

// Nine things in rows of three over 384 of the 400 rows and columns, of the first `kinds` kinds
// in turn from the `first` one.
std::vector<RoomSpot> FullRoom(float dx = 0.0f, int kinds = 4, int first = 0)
{
    // The squares touch without overlapping: the feet at x 72, 200 and 328 give columns from 8 to
    // 392, and the rows run likewise. That is 384 by 384 of 400 by 400, about 92%. The row is i /
    // 3 in whole numbers. Starting from another `first` puts a different kind on every spot while
    // the spots stay.
    std::vector<RoomSpot> spots;
    const char* names[] = {"c0", "c1", "c2", "c3"};
    for (int i = 0; i < 9; ++i)
        spots.push_back(
            {names[(i + first) % kinds], 72.0f + dx + 128.0f * static_cast<float>(i % 3), 136.0f + 128.0f * (i / 3)});
    return spots;
}

// The added things come after the room's own and so are drawn over them; on a full room they add
// nothing to the area covered.
std::vector<RoomSpot> With(std::vector<RoomSpot> spots, const std::vector<RoomSpot>& more)
{
    spots.insert(spots.end(), more.begin(), more.end());
    return spots;
}

} // namespace

// Each rule of a room found for its own reason: the field it covers, the kinds it shows, the
// things suiting it, the length of its list, the size its wanted objects are drawn at, and a room
// standing its things where another does.
TEST_F(SampleDataLintTest, ARoomThatIsNoSearchOfTheGenreIsFoundForItsOwnReason)
{
    // Two objects asked for and one named, so the second is drawn at random. Two is also the least
    // the rules below allow, and the cases about a short list ask for one.
    const std::string titles = "play_mode=\"by_title\">\n<necessary_objects num=\"2\" obj0=\"objects/t\" />\n";
    struct Level {
        std::string name, play_params;
        std::vector<RoomSpot> spots;
    };
    struct Case {
        const char* name;
        std::vector<Level> levels;
        const char* file; // empty: no finding
        const char* problem;
    };
    // A free place for the random task and the named "t". In the bare room "t" counts towards the
    // field: four squares cover 65536 of 160000, and the part of "t" outside them adds 7168, which
    // makes 45%.
    const std::vector<RoomSpot> wanted = {{"", 240, 240}, {"t", 120, 240}};
    // The last cases set out what counts as one arrangement. The same things moved by 3 are found,
    // moved by 5 they pass, and moved by 3 with another kind on each spot they pass too. The free
    // place that also asks for "attic" passes at double size because no kind carries that key, so
    // nothing can be drawn there.
    const Case cases[] = {
        {"a full room", {{"a", titles, With(FullRoom(), wanted)}}, "", ""},
        {"a bare room",
            {{"a", titles, With({{"c0", 80, 160}, {"c1", 240, 160}, {"c2", 80, 320}, {"c3", 240, 320}}, wanted)}},
            "logic/levels/a.dat", "cover 45% of the 400 x 400 field"},
        {"three kinds",
            {{"a", "play_mode=\"by_title\">\n<necessary_objects num=\"2\" obj0=\"objects/s\" />\n", FullRoom(0, 3)}},
            "logic/levels/a.dat", "3 kind(s) of object drawn for certain, fewer than 4"},
        {"a short list",
            {{"a", "play_mode=\"by_title\">\n<necessary_objects num=\"1\" obj0=\"objects/t\" />\n",
                With(FullRoom(), wanted)}},
            "logic/levels/a.xml", "asks for 1 object(s), fewer than the 2"},
        {"a short list of groups",
            {{"a",
                "play_mode=\"by_keys\">\n<necessary_objects>\n<group0 title=\"g\" num=\"1\" key0=\"k\" />\n"
                "</necessary_objects>\n",
                With(FullRoom(), wanted)}},
            "logic/levels/a.xml", "asks for 1 object(s), fewer than the 2"},
        {"a thing of another room", {{"a", titles, With(FullRoom(), {{"odd", 72, 136}})}}, "logic/levels/a.dat",
            "1 kind(s) standing there carry no key \"room\" (\"odd\")"},
        {"a free place drawing any room's things", {{"a", titles, With(FullRoom(), {{"", 240, 240, 1.0f, {}}})}},
            "logic/levels/a.dat", "1 free place(s) ask for no key \"room\""},
        {"a free place no spare thing fits",
            {{"a", titles, With(FullRoom(), {{"", 240, 240, 2.0f, {"room", "attic"}}})}}, "", ""},
        {"a free place drawing twice the clutter's size", {{"a", titles, With(FullRoom(), {{"", 240, 240, 2.0f}})}},
            "logic/levels/a.dat", "1 of the 1 place(s) for wanted objects"},
        {"a named task at half its size", {{"a", titles, With(FullRoom(), {{"t", 240, 240, 0.5f}})}},
            "logic/levels/a.dat", "\"t\" at (240, 240) draws 64"},
        {"two rooms apart", {{"a", titles, FullRoom()}, {"b", titles, FullRoom(5)}}, "", ""},
        {"other things on the same spots", {{"a", titles, FullRoom()}, {"b", titles, FullRoom(3, 4, 1)}}, "", ""},
        {"two rooms on one arrangement", {{"a", titles, FullRoom()}, {"b", titles, FullRoom(3)}}, "logic/levels/b.dat",
            "9 of its 9 places stand what a stands there"},
    };
    // The limits are set to what a room of nine things can meet: `FullRoom` shows four kinds, and
    // a list asks for two. The other limits keep their defaults, and the cases on coverage, size
    // and arrangement rely on those.
    datalint::RoomRules rules;
    rules.min_drawn_kinds = 4;
    rules.min_by_title = 2;
    rules.min_by_keys = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(mFolder);
        WriteRoomCatalogue(mFolder);
        std::vector<std::string> names;
        // The order counts: a room is held against those before it, so of two alike the second,
        // "b", is the one expected in the finding.
        for (const Level& level : c.levels) {
            WriteRoomLevel(mFolder, level.name, level.play_params, level.spots);
            names.push_back(level.name);
        }
        ExpectFinding(datalint::CheckRoomRules(mFolder, names, rules), c.file, nullptr, c.problem);
    }
}
