// Services of the application: dialog placement, images shared by name across threads, image
// files, web addresses, the crash information and the screen-saver log.
#include "AppBaseFixture.h"
#include "engine/app/ImageFileSeam.h"
#include "engine/graphics/DDImage.h"
#include "engine/widgets/Dialog.h"
#include "platform/Folders.h"
#include "platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace apptest {
namespace {

// Checks application services with the image loader swapped for SlowLoad, which answers from
// memory and can be held in the middle of a load. SetUp installs it and resets the three globals;
// TearDown puts the default functions back. The globals are atomic because loader threads and the
// test thread share them: one counts loads, one reports that a load has begun and one lets it
// finish. The remaining tests read results from the address recorder, the crash text and a log
// file.
std::atomic<int> gLoads{0};
std::atomic<bool> gLoadStarted{false};
// True by default so that loads finish at once; a test sets it to false to hold a load open.
std::atomic<bool> gLoadMayEnd{true};

// Gives a 2 by 1 image for any path that does not contain "missing". The load is counted and
// announced before the wait, so a test can tell that a thread is inside it.
bool SlowLoad(const std::string& path, bool, Engine::LoadedImagePixels& out)
{
    ++gLoads;
    gLoadStarted = true;
    while (!gLoadMayEnd)
        std::this_thread::yield();
    if (path.find("missing") != std::string::npos)
        return false;
    out.mWidth = 2;
    out.mHeight = 1;
    out.mPixels = {0xFF112233, 0xFF445566};
    return true;
}

class ServicesTest : public AppBaseTest {
protected:
    void SetUp() override
    {
        AppBaseTest::SetUp();
        gLoads = 0;
        gLoadStarted = false;
        // Left at false, this would make the next load spin for ever.
        gLoadMayEnd = true;
        Engine::ImageFiles().mLoad = &SlowLoad;
        platform::GetHeadlessUrlRecorder().Clear();
    }
    void TearDown() override
    {
        AppBaseTest::TearDown();
        // The function table outlives the test, so without this line later tests in the same
        // program would still load through SlowLoad.
        Engine::ImageFiles() = Engine::ImageFileFunctions();
    }
};

TEST_F(ServicesTest, DialogWithoutWidthIsCentredAtHalfTheScreen)
{
    TestApp& app = MakeApp();
    app.mWidth = 800;
    app.mHeight = 600;
    app.Init();
    Engine::Dialog* dialog = app.ShowDialog(3, false, L"Header", L"Lines", L"", Engine::Dialog::BUTTONS_OK_CANCEL);
    // On an 800 by 600 screen the width is 800 / 2 = 400, the left edge (800 - 400) / 2 = 200, and
    // the top 600 / 5 = 120.
    EXPECT_EQ(dialog->mWidth, 400);
    EXPECT_EQ(dialog->mX, 200);
    EXPECT_EQ(dialog->mY, 120);
}

TEST_F(ServicesTest, ImageFilesLoadThroughTheImageLibrary)
{
    TestApp& app = MakeRunningApp();
    // The caller owns the image GetImage returns, hence the unique_ptr.
    std::unique_ptr<Engine::DDImage> image(app.GetImage("images/a.png", true));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mFilePath, "images/a.png");
    EXPECT_EQ(image->mWidth, 2);
    EXPECT_EQ(image->GetBits()[1], 0xFF445566u);
    EXPECT_EQ(app.GetImage("images/missing.png", true), nullptr);

    // A shared file that does not load leaves no entry behind.
    bool isNew = true;
    // isNew starts as true so that the false below shows it was written on failure as well.
    Engine::SharedImageHandle none = app.GetSharedImage("missing.png", "", &isNew);
    EXPECT_EQ(none.GetImage(), nullptr);
    EXPECT_FALSE(isNew);
    EXPECT_TRUE(app.mSharedImages.empty());
}

TEST_F(ServicesTest, ASecondThreadAskingForANewSharedImageWaitsForIt)
{
    TestApp& app = MakeRunningApp();
    gLoadMayEnd = false;
    Engine::SharedImageHandle loaded;
    bool loadedNew = false;
    std::thread loader([&] { loaded = app.GetSharedImage("images/Fairy.png", "", &loadedNew); });
    // The second thread must not start until the first is inside the load, otherwise either of
    // them could become the loader.
    while (!gLoadStarted)
        std::this_thread::yield();
    Engine::SharedImageHandle asked;
    bool askedNew = true;
    std::atomic<bool> answered{false};
    std::thread second([&] {
        asked = app.GetSharedImage("IMAGES/FAIRY.PNG", "", &askedNew);
        answered = true;
    });
    // Gives the second thread time to return early if it did not wait. A slow start of that thread
    // cannot fail the test.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(answered); // still waiting for the image
    // Must come before the joins, because the loader thread cannot end until it is set.
    gLoadMayEnd = true;
    loader.join();
    second.join();
    ASSERT_NE(loaded.GetDDImage(), nullptr);
    EXPECT_EQ(asked.GetDDImage(), loaded.GetDDImage());
    EXPECT_TRUE(loadedNew);
    EXPECT_FALSE(askedNew);
    EXPECT_EQ(gLoads, 1);
}

TEST_F(ServicesTest, AddressOpensOnceWhilePendingAsOneArgument)
{
    TestApp& app = MakeRunningApp();
    // The spaces, semicolon and ampersand would split the address if a shell read it; the recorder
    // must show it whole, as one entry.
    const std::string url = "http://example.com/a b;rm -rf ~ & echo";
    EXPECT_TRUE(app.OpenURL(url, false));
    EXPECT_TRUE(app.mURLPending);
    // Asking again while the address is pending still returns true, but the recorder keeps a
    // single entry.
    EXPECT_TRUE(app.OpenURL(url, false));
    EXPECT_EQ(platform::GetHeadlessUrlRecorder().Opened(), std::vector<std::string>{url});
    app.URLOpenSucceeded(url);
    EXPECT_FALSE(app.mURLPending);

    // An opener that cannot start ends the pending state at once.
    platform::GetHeadlessUrlRecorder().SetSucceed(false);
    // Even with true as the second argument, an address that fails to open must not shut the
    // application down.
    EXPECT_FALSE(app.OpenURL("http://example.com/other", true));
    EXPECT_FALSE(app.mURLPending);
    EXPECT_FALSE(app.mShutdown);
}

TEST_F(ServicesTest, CrashInformationShowsTheTimeSinceLoading)
{
    TestApp& app = MakeApp();
    app.mProductName = "Brakken";
    app.mProductVersion = "1.008";
    // 3,723,000 ms is 3,723 s: 3,600 for one hour, 120 for two minutes and 3 left over, shown as
    // 01:02:03.
    mClock.AdvanceMilliseconds(3'723'000);
    const std::string text = app.GetCrashInfoText();
    // rfind with position 0 gives 0 only when the text starts with the prefix. The prefix stops
    // before the thread id, which differs between runs.
    EXPECT_EQ(text.rfind("Product: Brakken\r\nVersion: 1.008\r\nTime Loaded: 01:02:03\r\nFullscreen: No\r\n"
                         "Primary ThreadId: ",
                  0),
        0u)
        << text;
}

TEST_F(ServicesTest, ScreenSaverMessagesGoToItsLog)
{
    const auto folder = std::filesystem::temp_directory_path() / ("brakken-scr-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The current folder belongs to the whole process, so it is remembered and put back at the
    // end.
    const std::string before = platform::CurrentFolder();
    ASSERT_TRUE(platform::SetCurrentFolder(folder.string()));
    TestApp& app = MakeApp();
    app.mIsScreenSaver = true;
    EXPECT_EQ(app.ShowMessageBox("first", "title", 0), 1);
    app.ShowError("second");
    EXPECT_TRUE(Boxes().empty());
    std::ifstream in(folder / "ScrError.txt");
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first.rfind("first ", 0), 0u) << first;
    EXPECT_EQ(second.rfind("second ", 0), 0u) << second;
    // A line is the text, the time and the tick count: 6 + 9 characters plus the digits of the
    // ticks. That leaves no room for the title.
    EXPECT_EQ(first.size(), std::string("first 00:00:00 ").size() + std::to_string(mClock.Ticks()).size());
    // Leaves the folder before deleting it, so the process is not left in one that no longer
    // exists.
    platform::SetCurrentFolder(before);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace apptest
