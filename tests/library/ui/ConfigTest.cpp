// Configuration stores, their files, and the typed values and conversions.
#include "library/ui/Config.h"

#include "library/ui/AppSettings.h"
#include "library/ui/ConfigFiles.h"
#include "library/ui/ConfigValue.h"
#include "library/ui/PathManager.h"
#include "platform/AtomicFile.h"
#include "platform/DebugOutput.h"
#include "platform/Folders.h"
#include "tests/platform/ScratchFolder.h"
#include "tests/support/OwnLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using platform::test::ScratchFolder;
using platform::test::Slurp;
using tovak::ui::Config;
using tovak::ui::ConfigAttribute;

class ConfigFilesTest : public ::testing::Test {
protected:
    ConfigFilesTest()
    {
        platform::OverrideProgramFolder(program.Path());
        platform::OverrideUserDataFolder(user.Path());
        paths.init("Tovak/Test");
        files = tovak::ui::config_files("config", paths, settings.Path());
    }
    ~ConfigFilesTest() override
    {
        platform::OverrideProgramFolder("");
        platform::OverrideUserDataFolder("");
        platform::OverrideReadOnlyFolder("");
    }

    ScratchFolder program, user, settings;
    tovak::ui::PathManager paths;
    tovak::ui::ConfigFiles files;
};

const char kDefaults[] = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                         "<root>\n"
                         "  <app\n"
                         "    dt=\"0.032\"\n"
                         "    use_visual_property_holders=\"false\"/>\n"
                         "  <debug\n"
                         "    debug_keys=\"false\"/>\n"
                         "</root>\n";

TEST_F(ConfigFilesTest, FirstStartWritesTheDefaultsAndASecondLeavesThemAlone)
{
    EXPECT_EQ(files.app_file, program.Path() + "/config\\config.cfg.xml");
    EXPECT_EQ(files.user_file, user.Path() + "/Tovak/Test/config/config_user.cfg.xml");
    EXPECT_EQ(files.user_fallback_file, program.Path() + "/config\\config_user.cfg.xml");
    tovak::ui::start_config_stores(files);
    EXPECT_EQ(Slurp(program / "config/config.cfg.xml"), kDefaults);
    EXPECT_EQ(Slurp(files.user_file), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>\n</root>\n");
    EXPECT_FLOAT_EQ(tovak::ui::app_dt.value(), 0.032f);
    EXPECT_FALSE(tovak::ui::debug_keys.value());

    // A file that holds every key is never rewritten.
    const std::string edited = "<r>\n<debug debug_keys=\"1\"/><app use_visual_property_holders=true dt=\"0.5\"/></r>";
    platform::WriteFileAtomically(program / "config/config.cfg.xml", edited);
    tovak::ui::start_config_stores(files);
    EXPECT_EQ(Slurp(program / "config/config.cfg.xml"), edited);
    EXPECT_FLOAT_EQ(tovak::ui::app_dt.value(), 0.5f);
    EXPECT_TRUE(tovak::ui::debug_keys.value());
}

// An installed program cannot write its own folder: its configuration goes to the user's
// settings folder, the installed file giving the first start its values, and the user's copy is
// read from then on.
TEST_F(ConfigFilesTest, AReadOnlyProgramFolderKeepsTheConfigurationInTheSettingsFolder)
{
    std::filesystem::create_directories(program / "config");
    const std::string installed = "<root>\n<app dt=\"0.05\"/>\n</root>\n";
    platform::WriteFileAtomically(program / "config/config.cfg.xml", installed);
    platform::OverrideReadOnlyFolder(program.Path());
    files = tovak::ui::config_files("config", paths, settings.Path());
    EXPECT_EQ(files.app_file, settings.Path() + "\\config.cfg.xml");
    EXPECT_EQ(files.app_fallback_file, program.Path() + "/config\\config.cfg.xml");

    tovak::ui::start_config_stores(files);
    EXPECT_FLOAT_EQ(tovak::ui::app_dt.value(), 0.05f);
    // The defaults the installed file lacked are written to the user's copy, not beside the program.
    EXPECT_EQ(Slurp(program / "config/config.cfg.xml"), installed);
    EXPECT_NE(Slurp(settings / "config.cfg.xml").find("debug_keys=\"false\""), std::string::npos);

    platform::WriteFileAtomically(settings / "config.cfg.xml", "<root><app dt=\"0.25\"/></root>");
    tovak::ui::start_config_stores(files);
    EXPECT_FLOAT_EQ(tovak::ui::app_dt.value(), 0.25f);
}

TEST_F(ConfigFilesTest, UserFileFallsBackToTheProgramFolderAndIsAlwaysWritten)
{
    std::filesystem::create_directories(program / "config");
    platform::WriteFileAtomically(
        program / "config/config_user.cfg.xml", "<root><profiles last_logged=\"\xC8\xE2\xE0\xED\"/></root>");
    tovak::ui::start_config_stores(files);
    EXPECT_EQ(tovak::ui::user_config().value<std::string>("profiles/@last_logged", ""), "\xC8\xE2\xE0\xED");
    tovak::ui::user_config().set_value<std::string>("profiles/@last_logged", "\xCF\xE5\xF2\xF0 & \"<co>\"");
    tovak::ui::save_user_config(files);
    EXPECT_EQ(Slurp(files.user_file),
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>\n  <profiles\n"
        "    last_logged=\"\xCF\xE5\xF2\xF0 &amp; &quot;&lt;co&gt;&quot;\"/>\n</root>\n");
    tovak::ui::start_config_stores(files); // from the user file now
    EXPECT_EQ(tovak::ui::user_config().value<std::string>("profiles/@last_logged", ""), "\xCF\xE5\xF2\xF0 & \"<co>\"");
}

// Every start saves the user's settings; a file that already holds them is not replaced (which
// would sync the disk twice before the first frame), and one that differs is.
TEST_F(ConfigFilesTest, AStartLeavesAUserFileThatHoldsItsSettingsAlone)
{
    tovak::ui::start_config_stores(files);
    const std::string first = Slurp(files.user_file);
    // A replaced file is a new one on the disk: the rename gives the name another inode.
    const auto inode = [&] {
        struct stat info { };
        return stat(files.user_file.c_str(), &info) == 0 ? info.st_ino : ino_t{0};
    };
    const ino_t before = inode();
    ASSERT_NE(before, ino_t{0});
    tovak::ui::start_config_stores(files);
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(Slurp(files.user_file), first);

    tovak::ui::user_config().set_value<int>("game/@level", 3);
    ASSERT_TRUE(tovak::ui::save_user_config(files));
    EXPECT_NE(inode(), before);
    EXPECT_NE(Slurp(files.user_file).find("level=\"3\""), std::string::npos);
}

TEST_F(ConfigFilesTest, AFileCutShortBySyntaxIsKeptBesideBeforeItIsRewritten)
{
    std::filesystem::create_directories(program / "config");
    const std::string broken = "<root>\n<app dt=\"0.04\"/>\n<<debug debug_keys=\"1\"/>\n</root>\n";
    platform::WriteFileAtomically(program / "config/config.cfg.xml", broken);
    std::string log;
    platform::SetDebugSink(
        [](std::string_view text, void* context) { *static_cast<std::string*>(context) += text; }, &log);
    tovak::ui::start_config_stores(files);
    platform::SetDebugSink(nullptr, nullptr);
    EXPECT_EQ(Slurp(program / "config/config.cfg.xml.bad"), broken);
    EXPECT_NE(log.find(TestSupport::AsLogged(files.app_file)), std::string::npos) << log;
    EXPECT_NE(log.find("line 3: Unexpected '<'"), std::string::npos) << log;
    // What was read before the error stays; the rest gets its defaults.
    EXPECT_FLOAT_EQ(tovak::ui::app_dt.value(), 0.04f);
    EXPECT_NE(Slurp(program / "config/config.cfg.xml").find("debug_keys=\"false\""), std::string::npos);
}

TEST(ConfigStore, LoadAndSaveForms)
{
    ScratchFolder folder;
    platform::WriteFileAtomically(folder / "in.xml",
        "<settings top=\"1\">\n"
        "  <game z=\"3\" a=\"&quot;&amp;&lt;\"><inner/><empty></empty></game>\n"
        "  <bad_clicks n=\"2\"/>\n"
        "  <game b=\"4\" z=\"5\"/>\n"
        "  <nothing/>\n"
        "  <cyr \xE8\xEC\xFF=\"\xC0\xFF\x80\"/>\n"
        "</settings>\n");
    Config store;
    ASSERT_TRUE(store.load(folder / "in.xml"));
    EXPECT_EQ(store.load_error(), nullptr);
    store.add_value("game/@c", "new");
    store.add_value("app/@dt", "0.1");
    EXPECT_EQ(store.value<std::string>("game/@z", ""), "3"); // the first of two
    EXPECT_EQ(store.value<std::string>("cyr/@\xE8\xEC\xFF", ""), "\xC0\xFF\x80");
    EXPECT_EQ(store.value<std::string>("settings/@top", ""), "1");
    EXPECT_FALSE(store.value_exist("game/@missing"));
    EXPECT_FALSE(store.value_exist("nothing/@x"));
    ASSERT_TRUE(store.save(folder / "out.xml"));
    EXPECT_EQ(Slurp(folder / "out.xml"),
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
        "<root>\n"
        "  <app\n    dt=\"0.1\"/>\n"
        "  <bad_clicks\n    n=\"2\"/>\n"
        "  <cyr\n    \xE8\xEC\xFF=\"\xC0\xFF\x80\"/>\n"
        "  <game\n    a=\"&quot;&amp;&lt;\"\n    z=\"3\"\n    b=\"4\"\n"
        "    c=\"new\"/>\n"
        "  <settings\n    top=\"1\"/>\n"
        "</root>\n");
    // The value read before the save is the one read after it.
    Config back;
    ASSERT_TRUE(back.load(folder / "out.xml"));
    EXPECT_EQ(back.value<std::string>("game/@z", ""), "3");
    EXPECT_FALSE(store.load(folder / "missing.xml"));
    EXPECT_TRUE(store.elements().empty());
}

// The store's elements as lines "path|name=value", in the store's order.
std::vector<std::string> Lines(const Config& store)
{
    std::vector<std::string> lines;
    for (const auto& [path, attributes] : store.elements())
        for (const auto& [name, value] : attributes)
            lines.push_back(path + "|" + name + "=" + value.text());
    return lines;
}

TEST(ConfigStore, EveryCharacterInPathsNamesAndValuesRoundTrips)
{
    // Each byte inside an element's name (alone and above another element), an attribute's name
    // and a value, and values ending in "/" last in their element. A key ends at a zero byte, and
    // its attribute name after its last "@"; the reader takes a carriage return for part of a
    // line end wherever it stands, so that one stays out of names and values.
    Config store;
    for (int c = 0; c < 256; ++c) {
        const std::string ch(1, static_cast<char>(c));
        const std::string n = std::to_string(c);
        if (c != '\r')
            store.add_value(("values/@v" + n).c_str(), ch);
        if (c == 0 || c == '\r')
            continue;
        store.add_value(("e" + ch + "f/@v").c_str(), "x" + ch + "y");
        store.add_value(("g" + ch + "h/i/@v").c_str(), n);
        store.add_value(("g" + ch + "h/@last").c_str(), "data/" + n + "/");
        if (c != '@')
            store.add_value(("names/@a" + ch + "b").c_str(), n);
    }
    store.add_value("nested/@/", "1");
    store.add_value("nested/deeper/@x", "2");
    store.add_value("root/@kept", "3");
    ScratchFolder folder;
    ASSERT_TRUE(store.save(folder / "all.xml"));
    Config back;
    ASSERT_TRUE(back.load(folder / "all.xml"));
    EXPECT_EQ(back.load_error(), nullptr) << back.load_error()->line << ": " << back.load_error()->text;
    const std::vector<std::string> expected = Lines(store), got = Lines(back);
    for (const std::string& line : expected)
        EXPECT_NE(std::find(got.begin(), got.end(), line), got.end()) << "lost: " << line;
    for (const std::string& line : got)
        EXPECT_NE(std::find(expected.begin(), expected.end(), line), expected.end()) << "came back wrong: " << line;
}

// Saves the store and reads the file back. Every value the store held comes back, but for the
// keys listed as left out, each of which is logged once naming the file; nothing else comes back.
void ExpectRoundTrip(const Config& store, const std::vector<std::string>& left_out, const std::string& label)
{
    ScratchFolder folder;
    std::string log;
    platform::SetDebugSink(
        [](std::string_view text, void* context) { *static_cast<std::string*>(context) += text; }, &log);
    const bool saved = store.save(folder / "out.xml");
    platform::SetDebugSink(nullptr, nullptr);
    ASSERT_TRUE(saved) << label;
    Config back;
    ASSERT_TRUE(back.load(folder / "out.xml")) << label;
    EXPECT_EQ(back.load_error(), nullptr) << label << "\n" << Slurp(folder / "out.xml");
    std::vector<std::string> kept;
    for (const auto& [path, attributes] : store.elements())
        for (const auto& [name, value] : attributes)
            if (std::find(left_out.begin(), left_out.end(), path + "/@" + name) == left_out.end())
                kept.push_back(path + "|" + name + "=" + value.text());
    const std::vector<std::string> got = Lines(back);
    for (const std::string& line : kept)
        EXPECT_NE(std::find(got.begin(), got.end(), line), got.end()) << label << " lost: " << line;
    for (const std::string& line : got)
        EXPECT_NE(std::find(kept.begin(), kept.end(), line), kept.end()) << label << " came back wrong: " << line;
    for (const std::string& key : left_out) {
        const std::string logged = "Configuration file \"" + (folder / "out.xml") + "\": " + key + " = ";
        const size_t at = log.find(logged);
        EXPECT_NE(at, std::string::npos) << label << ": " << key << " not logged in\n" << log;
        EXPECT_EQ(log.find(logged, at + 1), std::string::npos) << label << ": " << key << " logged twice";
    }
}

// A damaged file (or a key the program made) can give an element a last attribute with an empty
// name or the name "/", which the reader takes before "/>" for the end mark itself, or a path
// with an empty part, which no element of the file can hold and which must not land on another
// element. The settings beside them (the volume here) always survive.
TEST(ConfigStore, DamagedElementsRoundTripWithEveryValueTheStoreCanKeep)
{
    const struct {
        const char* label;
        const char* file;
        std::vector<std::string> left_out;
    } cases[] = {
        {"empty name last", "<root><a x=\"1\"></a><a \"\"=\"2\" =></a><sound volume=\"77\"/></root>", {}},
        {"empty name alone", "<root><a \"\"=\"\" =></a><sound volume=\"77\"/></root>", {}},
        {"empty name, value ending in /", "<root><a x=\"1\"></a><a \"\"=\"2/\" =></a><sound volume=\"77\"/></root>",
            {}},
        {"name / last", "<root><a x=\"1\"></a><a \"/\"=\"2\" =></a><sound volume=\"77\"/></root>", {}},
        {"empty name last above a child",
            "<root><a x=\"1\"><b c=\"3\"/></a><a \"\"=\"2\" =></a><sound volume=\"77\"/></root>", {}},
        {"path ending in /", "<root><sound volume=\"77\"/><sound/ volume=\"1\"></sound/></root>", {"sound//@volume"}},
        {"path starting with /", "<root><music volume=\"5\"/><sound volume=\"77\"/><\"/music\" volume=\"1\"></root>",
            {"/music/@volume"}},
        {"path with an empty part inside",
            "<root><a><b y=\"9\"/></a><sound volume=\"77\"/><a/ x=\"1\"><b y=\"2\"/></a/></root>",
            {"a//@x", "a//b/@y"}},
    };
    ScratchFolder folder;
    for (const auto& c : cases) {
        platform::WriteFileAtomically(folder / "in.xml", c.file);
        Config store;
        ASSERT_TRUE(store.load(folder / "in.xml"));
        ASSERT_EQ(store.value<std::string>("sound/@volume", ""), "77") << c.label;
        ExpectRoundTrip(store, c.left_out, c.label);
    }

    // The same made by the program's own keys.
    Config store;
    store.add_value("sound/@volume", "77");
    store.add_value("a/@x", "1");
    store.add_value("a/@", "2");
    store.add_value("b/@", "3/");
    store.add_value("c/@/", "4");
    store.add_value("sound/music/@", "5");
    store.add_value("@loose", "6");
    store.add_value("sound//@volume", "7");
    store.add_value("/sound/@volume", "8");
    ExpectRoundTrip(store, {"/@loose", "sound//@volume", "/sound/@volume"}, "keys");
}

TEST(ConfigStore, TypedWritesAndTheirTextForms)
{
    Config store;
    store.set_value<bool>("a/@flag", false);
    store.set_value<float>("a/@pi2", 6.2831855f);
    store.set_value<float>("a/@dt", 0.032f);
    store.set_value<float>("a/@whole", 30.0f);
    store.set_value<int>("a/@n", -7);
    store.set_value<unsigned int>("a/@u", 4000000000u);
    const struct {
        const char* key;
        const char* text;
    } added[] = {{"a/@flag", "false"}, {"a/@pi2", "6.283185"}, {"a/@dt", "0.032"}, {"a/@whole", "30"}, {"a/@n", "-7"},
        {"a/@u", "4000000000"}};
    for (const auto& c : added)
        EXPECT_EQ(store.value<std::string>(c.key, ""), c.text) << c.key;
    store.set_value<bool>("a/@flag", true);
    EXPECT_EQ(store.value<std::string>("a/@flag", ""), "1");
    store.set_value<bool>("a/@flag", false);
    EXPECT_EQ(store.value<std::string>("a/@flag", ""), "0");
    EXPECT_FALSE(store.value<bool>("a/@flag", true));
    EXPECT_EQ(store.value<int>("a/@missing", 12), 12);
}

TEST(ConfigAttribute, ConversionsAreStrict)
{
    const struct {
        const char* text;
        const char* as_bool;
        const char* as_int;
    } cases[] = {
        {"true", "1", "Cannot convert value to Int"},
        {"1", "1", "1"},
        {"0", "0", "0"},
        {"false", "0", "Cannot convert value to Int"},
        {"True", "Cannot convert value to bool", "Cannot convert value to Int"},
        {" true", "Cannot convert value to bool", "Cannot convert value to Int"},
        {" 5", "Cannot convert value to bool", "Cannot convert value to Int"},
        {"5a", "Cannot convert value to bool", "Cannot convert value to Int"},
        {"-12", "Cannot convert value to bool", "-12"},
        {"", "Cannot convert value to bool", "Cannot convert value to Int"},
    };
    for (const auto& c : cases) {
        const ConfigAttribute value(c.text);
        try {
            EXPECT_EQ(static_cast<bool>(value) ? "1" : "0", std::string(c.as_bool)) << c.text;
        } catch (const std::domain_error& e) {
            EXPECT_EQ(e.what(), std::string(c.as_bool)) << c.text;
        }
        try {
            EXPECT_EQ(std::to_string(static_cast<int>(value)), c.as_int) << c.text;
        } catch (const std::domain_error& e) {
            EXPECT_EQ(e.what(), std::string(c.as_int)) << c.text;
        }
    }
    EXPECT_THROW(static_cast<void>(static_cast<unsigned int>(ConfigAttribute("x1"))), std::domain_error);
    EXPECT_THROW(static_cast<void>(static_cast<float>(ConfigAttribute("0.5 "))), std::domain_error);
    EXPECT_FLOAT_EQ(static_cast<float>(ConfigAttribute("2.5")), 2.5f);
    try {
        static_cast<void>(static_cast<float>(ConfigAttribute("x")));
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "Cannot convert value to float");
    }
    try {
        static_cast<void>(static_cast<unsigned int>(ConfigAttribute("x")));
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "Cannot convert value to UInt");
    }
}

TEST(ConfigValues, TwoValuesOfOneKeyHoldTheFirstDefault)
{
    static tovak::ui::ConfigValueReadOnly<int> first("twin/@value", 1);
    static tovak::ui::ConfigValueReadOnly<int> second("twin/@value", 2);
    static tovak::ui::UserConfigValue<bool> writable("twin/@switch", true);
    EXPECT_EQ(first.value(), 0); // the zero state before the refresh
    tovak::ui::app_config().refresh_values();
    tovak::ui::user_config().refresh_values();
    EXPECT_EQ(first.value(), 1);
    EXPECT_EQ(second.value(), 1);
    EXPECT_TRUE(writable.value());
    writable.set_value(false);
    EXPECT_EQ(tovak::ui::user_config().value<std::string>("twin/@switch", ""), "0");
}

// The player's file may hold anything: a value that does not convert is logged in one line naming
// the file, the key and the text, and gives way to the default, which the next save writes.
TEST(ConfigValues, AMalformedUserValueIsLoggedAndGivesWayToItsDefault)
{
    static tovak::ui::UserConfigValueReadOnly<int> volume("bad_sound/@volume", 50);
    static tovak::ui::UserConfigValueReadOnly<bool> full_screen("bad_screen/@full_screen", true);
    static tovak::ui::UserConfigValue<bool> acceleration("bad_screen/@acceleration_3d", true);
    ScratchFolder folder;
    platform::WriteFileAtomically(folder / "user.xml",
        "<root><bad_sound volume=\"loud\"/><bad_screen full_screen=\"yes\" acceleration_3d=\"\"/></root>");
    Config& store = tovak::ui::user_config();
    ASSERT_TRUE(store.load(folder / "user.xml"));
    std::string log;
    platform::SetDebugSink(
        [](std::string_view text, void* context) { *static_cast<std::string*>(context) += text; }, &log);
    EXPECT_NO_THROW(store.refresh_values());
    platform::SetDebugSink(nullptr, nullptr);
    EXPECT_EQ(volume.value(), 50);
    EXPECT_TRUE(full_screen.value());
    EXPECT_TRUE(acceleration.value());
    const struct {
        const char* key;
        const char* text;
        const char* now;
    } cases[] = {{"bad_sound/@volume", "loud", "50"}, {"bad_screen/@full_screen", "yes", "1"},
        {"bad_screen/@acceleration_3d", "", "1"}};
    for (const auto& c : cases) {
        const std::string line
            = "Configuration file \"" + (folder / "user.xml") + "\": " + c.key + " = \"" + c.text + "\" is refused";
        const size_t at = log.find(line);
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.find(line, at + 1), std::string::npos) << "logged once: " << log;
        EXPECT_EQ(store.value<std::string>(c.key, ""), c.now);
    }
    // The application's own file is the program's: its malformed value still stops the start.
    static tovak::ui::ConfigValueReadOnly<float> step("bad_app/@dt", 0.5f);
    tovak::ui::app_config().add_value("bad_app/@dt", "fast");
    EXPECT_THROW(tovak::ui::app_config().refresh_values(), std::domain_error);
    store.load(folder / "none.xml");
    tovak::ui::app_config().load(folder / "none.xml");
}

} // namespace
