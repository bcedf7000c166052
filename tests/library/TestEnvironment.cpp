// Every test of this program runs with the program folder, the user-data folder and the current
// folder in a temporary folder, so the global log file and fallbacks never touch the repository.
#include "TestFolder.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class LibraryEnvironment : public ::testing::Environment {
public:
    // Set when the tests start: the platform's own statics are made by then.
    void SetUp() override
    {
        platform::OverrideProgramFolder(m_folder.str());
        std::filesystem::create_directory(m_folder.path() / "appdata");
        platform::OverrideUserDataFolder(m_folder / "appdata");
        platform::SetCurrentFolder(m_folder.str());
    }

private:
    tovak::test::TestFolder m_folder;
};

// Made before any test or logger runs; gtest deletes it at the end.
[[maybe_unused]] ::testing::Environment* const g_environment
    = ::testing::AddGlobalTestEnvironment(new LibraryEnvironment);

} // namespace
