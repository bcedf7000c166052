/*
 * Checks how the application data path is stored and when a user data folder is given out. Both
 * rest on settings shared by the whole process, which the tests change through setters and set
 * back at the end. The lookup of the user folder gives an empty path until the application flag
 * and a sub-path are both set.
 */
#include "engine/toolbox/DataFolders.h"

#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>

namespace {

// Either kind of slash at the end counts as the separator; without one a backslash is added, and
// an empty path stays empty.
TEST(DataFoldersTest, AppDataFolderGetsOneTrailingSeparator)
{
    const struct {
        const char* path;
        const char* stored;
    } cases[] = {
        {"", ""},
        {"C:\\Data\\Tovak\\Brakken", "C:\\Data\\Tovak\\Brakken\\"},
        {"/var/brakken/", "/var/brakken/"},
        {"x\\", "x\\"},
    };
    for (const auto& c : cases) {
        Engine::SetAppDataFolder(c.path);
        EXPECT_EQ(Engine::GetAppDataFolder(), c.stored);
    }
    Engine::SetAppDataFolder("");
}

// One test, because the folder once found is kept for the rest of the run.
TEST(DataFoldersTest, UserDataFolderNeedsTheApplicationAndASubPath)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "brakken-userdata-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name from here on.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string root = pattern + "/share"; // missing: made on demand
    platform::OverrideUserDataFolder(root);

    Engine::SetUserDataSubfolder("\\Tovak\\Brakken\\");
    EXPECT_EQ(Engine::GetUserDataFolder(), ""); // no application object yet

    Engine::SetApplicationObjectExists(true);
    Engine::SetUserDataSubfolder("");
    EXPECT_EQ(Engine::GetUserDataFolder(), ""); // no sub-path

    Engine::SetUserDataSubfolder("\\Tovak\\Brakken\\");
    EXPECT_EQ(Engine::GetUserDataFolder(), root + "\\Tovak\\Brakken\\");
    EXPECT_TRUE(std::filesystem::is_directory(root));

    Engine::SetApplicationObjectExists(false);
    platform::OverrideUserDataFolder("");
    std::filesystem::remove_all(pattern);
}

} // namespace
