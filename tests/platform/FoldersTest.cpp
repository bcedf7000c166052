/*
 * Checks where the program, data, configuration, temporary and runtime folders are looked for, and
 * how folders are created and entered. Environment variables, overrides and the current folder
 * belong to the whole process, so the tests put them back: variables through EnvironmentScope,
 * overrides with an empty string, the current folder with an explicit call.
 */
#include "platform/Folders.h"

#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

// Sets (or unsets, with nullopt) an environment variable for the life of the object.
class EnvironmentScope {
public:
    // Keeps the name as a bare pointer, so it must outlive the object; the callers pass string
    // literals.
    EnvironmentScope(const char* name, std::optional<std::string> value) : mName(name)
    {
        // The old value is copied before the change, because setenv may invalidate what getenv
        // returned. A null result leaves mOld empty, which keeps "unset" apart from "set to
        // nothing".
        if (const char* old = std::getenv(name))
            mOld = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Scopes on the same variable may nest: they end in reverse order, so the outermost one
    // restores the original last.
    ~EnvironmentScope()
    {
        if (mOld)
            setenv(mName, mOld->c_str(), 1);
        else
            unsetenv(mName);
    }

private:
    const char* mName;
    std::optional<std::string> mOld;
};

TEST(Folders, ProgramFolderHoldsTheExecutable)
{
    const std::string path = platform::ProgramPath();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(platform::ProgramFolder(), std::filesystem::path(path).parent_path().string());

    // The trailing slash is dropped from the answer.
    platform::OverrideProgramFolder("/somewhere/else/");
    EXPECT_EQ(platform::ProgramFolder(), "/somewhere/else");
    // An empty string clears the override, and the real folder comes back.
    platform::OverrideProgramFolder("");
    EXPECT_EQ(platform::ProgramFolder(), std::filesystem::path(path).parent_path().string());
}

TEST(Folders, UserFoldersFollowTheXdgVariables)
{
    using Getter = std::string (*)();
    // The rows cover a trailing slash, which is removed, and the values that fall back to the
    // default: unset, empty, and a relative path.
    const struct {
        const char* variable;
        Getter getter;
        std::optional<std::string> value;
        std::string expected; // "~" stands for $HOME
    } cases[] = {
        {"XDG_DATA_HOME", platform::UserDataFolder, "/x/data/", "/x/data"},
        {"XDG_DATA_HOME", platform::UserDataFolder, std::nullopt, "~/.local/share"},
        {"XDG_DATA_HOME", platform::UserDataFolder, "relative/ignored", "~/.local/share"},
        {"XDG_CONFIG_HOME", platform::ConfigFolder, "/x/config", "/x/config"},
        {"XDG_CONFIG_HOME", platform::ConfigFolder, "", "~/.config"},
        {"TMPDIR", platform::TempFolder, "/x/tmp/", "/x/tmp"},
        {"TMPDIR", platform::TempFolder, std::nullopt, "/tmp"},
    };
    // A fixed HOME makes the default folders predictable, and it must last for the whole loop.
    EnvironmentScope home("HOME", "/home/tester");
    for (const auto& c : cases) {
        // Ends with each pass, so no row sees the variable set by the one before.
        EnvironmentScope scope(c.variable, c.value);
        std::string expected = c.expected;
        // For example "~/.config" becomes "/home/tester/.config".
        if (expected[0] == '~')
            expected = "/home/tester" + expected.substr(1);
        EXPECT_EQ(c.getter(), expected) << c.variable << "=" << c.value.value_or("(unset)");
    }
    {
        EnvironmentScope tmp("TMPDIR", "/x/tmp");
        EnvironmentScope runtime("XDG_RUNTIME_DIR", std::nullopt);
        // With no runtime folder set, the temporary folder stands in for it.
        EXPECT_EQ(platform::RuntimeFolder(), "/x/tmp");
        EnvironmentScope set("XDG_RUNTIME_DIR", "/run/user/1");
        EXPECT_EQ(platform::RuntimeFolder(), "/run/user/1");
    }
    // Overrides win over the environment until cleared.
    EnvironmentScope data("XDG_DATA_HOME", "/x/data");
    EnvironmentScope config("XDG_CONFIG_HOME", "/x/config");
    platform::OverrideUserDataFolder("/over/data");
    platform::OverrideConfigFolder("/over/config");
    EXPECT_EQ(platform::UserDataFolder(), "/over/data");
    EXPECT_EQ(platform::ConfigFolder(), "/over/config");
    platform::OverrideUserDataFolder("");
    platform::OverrideConfigFolder("");
    EXPECT_EQ(platform::UserDataFolder(), "/x/data");
    EXPECT_EQ(platform::ConfigFolder(), "/x/config");
}

TEST(Folders, EnvironmentLookup)
{
    EnvironmentScope set("BRAKKEN_TEST_VARIABLE", "value");
    EXPECT_EQ(platform::GetEnvironment("BRAKKEN_TEST_VARIABLE"), "value");
    EnvironmentScope unset("BRAKKEN_TEST_VARIABLE", std::nullopt);
    // An unset variable reads as an empty string, so callers cannot tell it from one set to
    // nothing.
    EXPECT_EQ(platform::GetEnvironment("BRAKKEN_TEST_VARIABLE"), "");
}

TEST(Folders, CreateFolderTreeAndCurrentFolder)
{
    platform::test::ScratchFolder scratch;
    const std::string deep = scratch / "Tovak/Brakken/saves";
    EXPECT_TRUE(platform::CreateFolderTree(deep));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(platform::CreateFolderTree(deep + "/")); // already there
    scratch.Put("file");
    // A plain file in the middle of the path stops the creation.
    EXPECT_FALSE(platform::CreateFolderTree(scratch / "file/below"));
    // Something existing at the path is not enough; it has to be a folder.
    EXPECT_FALSE(platform::CreateFolderTree(scratch / "file"));

    // Saved so that the process can leave the scratch folder before the test ends.
    const std::string before = platform::CurrentFolder();
    ASSERT_TRUE(platform::SetCurrentFolder(deep));
    // The system reports the current folder with links resolved, so the expected path is resolved
    // too, in case the scratch folder is reached through one.
    EXPECT_EQ(platform::CurrentFolder(), std::filesystem::canonical(deep).string());
    EXPECT_FALSE(platform::SetCurrentFolder(scratch / "missing"));
    EXPECT_FALSE(platform::SetCurrentFolder(""));
    ASSERT_TRUE(platform::SetCurrentFolder(before));
    EXPECT_EQ(platform::CurrentFolder(), before);
}

} // namespace
