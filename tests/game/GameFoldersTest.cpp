// The data folder's normal form and the start-up names read from the data folder.
#include "Core/GameFolders.h"

#include "library/ui/SkinSettings.h"
#include "platform/DebugOutput.h"
#include "tests/game/GameAppFixture.h"

#include <filesystem>

namespace gametest {
namespace {

using tovak::brakken::normalised_data_folder;

TEST(DataFolder, IsNormalisedAgainstTheCurrentFolder)
{
    // The capitals and the space check that the folder put in front is lower-cased like the rest
    // and otherwise kept.
    const std::string current = "/home/ann/Brakken Test";
    // In these cases the current folder is put in front when the path begins with a dot component:
    // "../x" becomes "/home/ann/brakken test/../x" and so "/home/ann/x/". "x/../../y" begins with
    // a name, so its first ".." removes x and the second stays, giving "../y/". A ".." at a root
    // is dropped, and "..a" is an ordinary name.
    const struct {
        const char* given;
        const char* expected;
    } cases[] = {
        {"Data/", "data/"},
        {"Data", "data/"},
        {"", ""},
        {".", "/home/ann/brakken test/./"},
        {"./Data", "/home/ann/brakken test/./data/"},
        {"c:\\Game\\Data\\..\\Data", "c:/game/data/"},
        {"a/../b", "b/"},
        {"x/../../y", "../y/"},
        {"../x", "/home/ann/x/"},
        {"x/..a/b", "x/..a/b/"},
        {"a/..", "./"},
        {"/../x", "/x/"},
        {"c:/../x", "c:/x/"},
        {"a/b/../../c", "c/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalised_data_folder(c.given, current), c.expected) << c.given;
}

TEST_F(GameAppTest, TheDataFolderIsKeptNormalisedAndPathsFollowItWithoutASeparator)
{
    tovak::brakken::set_data_folder("Data");
    EXPECT_EQ(tovak::brakken::data_folder(), "data/");
    EXPECT_EQ(tovak::brakken::data_path("skin_en.xml"), "data/skin_en.xml");
    // A folder that cancels itself out becomes "./", and the file name is appended as it stands,
    // keeping its own leading dot.
    tovak::brakken::set_data_folder("a/..");
    EXPECT_EQ(tovak::brakken::data_path(".skin_en.xml"), "./.skin_en.xml");
}

TEST_F(GameAppTest, StartUpGivesTheSkinTheNormalisedFolderAndTheLanguagesFiles)
{
    configure({{"data/@path", "./Data"}});
    start();
    const std::string folder = tovak::brakken::data_folder();
    // The front part depends on where the test runs, so just the last eight characters,
    // "/./data/", are compared.
    EXPECT_EQ(folder.substr(folder.size() - 8), "/./data/");
    EXPECT_EQ(tovak::ui::SkinSettings::data_folder(), folder);
    EXPECT_EQ(tovak::ui::SkinSettings::skin_file(), folder + "skin_en.xml");
    EXPECT_EQ(tovak::ui::SkinSettings::language_file(), folder + "en.xml");
    EXPECT_EQ(window().Title(), L"Brakken Test");
}

TEST_F(GameAppTest, WithoutALanguageTheSkinFileHasAnEmptyLanguagePart)
{
    std::filesystem::remove(program() / "data/language_id.xml");
    // The start may throw here, but the names checked below are set before that and are static, so
    // they can be read either way.
    try {
        start();
    } catch (const std::exception&) {
        // Without the language's files the resources the screens need are missing.
    }
    EXPECT_EQ(tovak::ui::SkinSettings::skin_file(), "data/skin_.xml");
    EXPECT_EQ(tovak::ui::SkinSettings::language_file(), "data/.xml");
}

TEST_F(GameAppTest, ThePublishersFolderNamesTheSaveFolder)
{
    start();
    EXPECT_EQ(Engine::GetUserDataFolder(), platform::Utf8ToCp1251(user().Path()) + "\\Tovak\\Brakken\\test\\");
}

// Without the file the players' folder is another one: the log says which file is missing.
TEST_F(GameAppTest, AMissingPublishersFileIsLoggedByName)
{
    std::filesystem::remove(program() / "data/publisher.xml");
    std::string logged;
    // The lambda captures nothing, so the string to fill travels through the sink's context
    // pointer.
    platform::SetDebugSink(
        [](std::string_view text, void* to) { static_cast<std::string*>(to)->append(text); }, &logged);
    try {
        start();
    } catch (const std::exception&) {
        // Only the log line is looked at.
    }
    // The sink points at a local string, so it must be removed before the test returns; the catch
    // above makes sure this line is reached when the start throws a standard exception.
    platform::SetDebugSink(nullptr, nullptr);
    EXPECT_NE(logged.find("\"Data/publisher.xml\""), std::string::npos) << logged;
}

} // namespace
} // namespace gametest
