// The path manager's folders, user paths and resource redirection.
#include "library/ui/PathManager.h"

#include "library/LogStream.h"
#include "library/Logger.h"
#include "library/ui/SkinSettings.h"
#include "platform/Folders.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using platform::test::ScratchFolder;
using platform::test::Slurp;
using tovak::ui::PathManager;
using tovak::ui::SkinSettings;

// Program and user folders in scratch folders, the path manager's log in a file of its own.
class PathManagerTest : public ::testing::Test {
protected:
    PathManagerTest() : stream(buffer, (logFolder / "paths.log").c_str(), 0)
    {
        // Both overrides are process-wide, so they are set before a test body can construct a path
        // manager, which keeps the folders it first computes.
        platform::OverrideProgramFolder(program.Path());
        platform::OverrideUserDataFolder(user.Path());
        current = &stream;
    }
    ~PathManagerTest() override
    {
        // The static pointer outlives the fixture, so it is cleared before the stream it points to
        // is destroyed. The overrides and the suffix are reset so that the next test starts
        // without them.
        current = nullptr;
        platform::OverrideProgramFolder("");
        platform::OverrideUserDataFolder("");
        SkinSettings::set_suffix("");
    }
    std::string log()
    {
        // Text still held in the buffer would be missing from the file read below.
        stream.flush();
        return Slurp(logFolder / "paths.log");
    }

    static tovak::LogStream* sink() { return current; }
    // A static function has no fixture object to read from, so the sink reaches the current test's
    // stream through this pointer.
    static inline tovak::LogStream* current = nullptr;

    // Members are built in declaration order: the stream's initialiser uses the folder and the
    // buffer, so both must stay above it.
    ScratchFolder program, user, logFolder;
    tovak::LogFileBuf buffer;
    tovak::LogStream stream;
    tovak::Logger logger{"UiWrapper.PathManager", tovak::Logger::info, 0, &PathManagerTest::sink};
};

TEST_F(PathManagerTest, UserPathBeforeInitUsesTheProgramFolder)
{
    PathManager paths(&logger);
    EXPECT_EQ(paths.user_path("config/x.cfg.xml"), program.Path() + "/config/x.cfg.xml");
    // The first user_path call logs the folders it computes. The product path is empty because
    // init has not run.
    EXPECT_EQ(log(),
        "[UiWrapper.PathManager] Postfix: \n"
        "[UiWrapper.PathManager] Process path: "
            + program.Path()
            + "/\n"
              "[UiWrapper.PathManager] System's user path: "
            + user.Path()
            + "/\n"
              "[UiWrapper.PathManager] System's product path: \n");
    paths.init("Tovak/Brakken"); // too late: the folders are kept for the run
    EXPECT_EQ(paths.user_path("a"), program.Path() + "/a");
}

TEST_F(PathManagerTest, InitMakesTheGameFolder)
{
    PathManager paths(&logger);
    paths.init("Tovak/Brakken/Sample");
    EXPECT_TRUE(std::filesystem::is_directory(user.Path() + "/Tovak/Brakken/Sample"));
    EXPECT_EQ(paths.user_path("config/x.cfg.xml"), user.Path() + "/Tovak/Brakken/Sample/config/x.cfg.xml");
    EXPECT_NE(log().find("System's product path: " + user.Path() + "/Tovak/Brakken/Sample/\n"), std::string::npos);
}

TEST_F(PathManagerTest, ResolveRedirectsUnderTheLanguageFolder)
{
    PathManager paths(&logger);
    paths.user_path(""); // computes the folders
    const struct {
        const char* suffix;
        std::string path;
        std::string expected;
    } cases[] = {
        {"ru", "Data\\Images\\logo.png", "data/ru\\images\\logo.png"}, {"", "data/images/a.png", "data//images/a.png"},
        {"en", program.Path() + "/Data/Fonts/A.txt", "data/en/fonts/a.txt"}, {"en", "Sounds/Data.ogg", "data/en.ogg"},
        {"en", "images/logo.png", "images/logo.png"}, // not under the data folder
    };
    for (const auto& c : cases) {
        // One manager serves all the cases, so resolve has to pick up the suffix in force at each
        // call.
        SkinSettings::set_suffix(c.suffix);
        EXPECT_EQ(paths.resolve(c.path), c.expected) << c.path;
    }
}

TEST_F(PathManagerTest, AProgramFolderNamedDataIsSkipped)
{
    ScratchFolder outer;
    // "MyData" also contains "data" once lower-cased. Matching there would give
    // "data/de/game/data/x.png".
    const std::string folder = outer.Path() + "/MyData/game";
    std::filesystem::create_directories(folder);
    // This replaces the fixture's override and must come before user_path fixes the folders.
    platform::OverrideProgramFolder(folder);
    PathManager paths(&logger);
    paths.user_path("");
    SkinSettings::set_suffix("de");
    EXPECT_EQ(paths.resolve(folder + "/data/x.png"), "data/de/x.png");
}

} // namespace
