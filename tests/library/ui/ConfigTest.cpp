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

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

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
    EXPECT_NE(log.find(files.app_file), std::string::npos) << log;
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
        "  <game\n    a=\"&quot;&amp;&lt;\"\n    z=\"3\"\n    b=\"4\"\n    z=\"5\"\n"
        "    c=\"new\"/>\n"
        "  <settings\n    top=\"1\"/>\n"
        "</root>\n");
    EXPECT_FALSE(store.load(folder / "missing.xml"));
    EXPECT_TRUE(store.elements().empty());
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

TEST(ConfigValues, AMalformedValueStopsTheStart)
{
    static tovak::ui::UserConfigValueReadOnly<int> volume("sound/@volume", 50);
    tovak::ui::user_config().add_value("sound/@volume", "loud");
    EXPECT_THROW(tovak::ui::user_config().refresh_values(), std::domain_error);
}

} // namespace
