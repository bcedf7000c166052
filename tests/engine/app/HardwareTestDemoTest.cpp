// A recorded run keeps the hardware test's outcome; its replay takes that outcome instead of
// testing the machine it runs on.
#include "AppBaseFixture.h"
#include "DemoFixture.h"
#include "engine/graphics/D3DTester.h"
#include "platform/WindowsMessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace apptest {
namespace {

TEST_F(AppBaseTest, ReplayedDemoTakesTheRecordedHardwareTestOutcome)
{
    const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("brakken-d3d-demo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string demo = (folder / "test3d.dmo").string();

    // Recorded on a machine whose device clips badly.
    platform::dd::DisplayConfig config;
    config.device3D.brokenClipEdge = true;
    platform::dd::ResetDisplayEnvironment(config);
    {
        TestApp& app = MakeApp();
        app.mRegistryKey = "Tovak\\DemoTest";
        app.mRunHardwareTest = true;
        StartHeadless(app, "-record \"-demofile=" + demo + "\"");
        ASSERT_NE(app.mDDInterface->mD3DTester, nullptr);
        EXPECT_EQ(app.mDDInterface->mD3DTester->mWarning, "Clip problem detected.");
        EXPECT_TRUE(app.mDDInterface->mD3DTester->mFreshResults);
        InputScript input(app);
        input.Run(mClock, 50);
        app.GetWindow()->PostMessage(platform::WM_CLOSE);
        input.Run(mClock, 50);
        ASSERT_TRUE(app.mShutdown);
        mApp.reset();
    }

    // Replayed on a sound one, with the stored results gone: nothing is tested.
    platform::dd::ResetDisplayEnvironment();
    platform::ResetSettingsStore();
    TestApp& player = MakeApp();
    player.mRegistryKey = "Tovak\\DemoTest";
    player.mRunHardwareTest = true;
    StartHeadless(player, "-play \"-demofile=" + demo + "\"");
    ASSERT_TRUE(player.mPlaying);
    ASSERT_NE(player.mDDInterface->mD3DTester, nullptr);
    EXPECT_EQ(player.mDDInterface->mD3DTester->mWarning, "Clip problem detected.");
    EXPECT_EQ(player.mDDInterface->mD3DTester->mFailureReason, "");
    EXPECT_TRUE(player.mDDInterface->mD3DTester->mFreshResults);
    EXPECT_EQ(platform::dd::CallCount("CreateDevice"), 0);
    mApp.reset();
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace apptest
