// The generated data folder's manifests parse, and the two groups the game loads load headless.
#include "engine/resources/ResourceManager.h"
#include "tests/engine/app/AppBaseFixture.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Engine::ResourceManager;

// Parses the manifests of the sample data folder and loads the groups "Init" and "Common" in a
// running headless app. It then looks up each record of those groups by its kind. The working
// folder must be set before parsing, since the manifest paths are relative to it.
class ResourceSampleDataTest : public apptest::AppBaseTest { };

TEST_F(ResourceSampleDataTest, ManifestParsesAndItsGroupsLoad)
{
    const std::filesystem::path data = BRAKKEN_SAMPLE_DATA;
    ASSERT_TRUE(std::filesystem::exists(data / "resources.xml")) << data;
    MakeRunningApp();
    // The manifest's paths begin with "data", beside the program.
    platform::test::CurrentFolderScope scope(data.parent_path().string());
    ResourceManager manager(mApp.get());
    ASSERT_TRUE(manager.ParseResourcesFile("data/resources.xml")) << manager.GetErrorText();
    // The second manifest is optional; when present it adds to the same manager.
    if (std::filesystem::exists(data / "resources_en.xml")) {
        ASSERT_TRUE(manager.ParseResourcesFile("data/resources_en.xml")) << manager.GetErrorText();
    }

    for (const char* group : {"Init", "Common"}) {
        // Checked first because loading an empty or undeclared group also succeeds, which would
        // make the next check pass with nothing loaded.
        EXPECT_GT(manager.GetNumResources(group), 0) << group;
        EXPECT_TRUE(manager.LoadResources(group)) << group << ": " << manager.GetErrorText();
        EXPECT_TRUE(manager.IsGroupLoaded(group));
        for (const ResourceManager::BaseRes* res : manager.GroupMap().at(group)) {
            // Each kind has its own lookup, and each throws if the record was not loaded.
            if (res->mType == ResourceManager::ResType_Image)
                EXPECT_NE(manager.GetImageThrow(res->mId).GetImage(), nullptr) << res->mId;
            else if (res->mType == ResourceManager::ResType_Font)
                EXPECT_NE(manager.GetFontThrow(res->mId), nullptr) << res->mId;
            else
                EXPECT_GE(manager.GetSoundThrow(res->mId), 0) << res->mId;
        }
    }
}

} // namespace
