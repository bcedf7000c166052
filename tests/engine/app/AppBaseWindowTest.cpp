// The window's immediate messages (enable, restore from the task bar, the single-instance
// notification, a click on the frame), the window timer's watch of the mouse and of a pending
// web address, the wheel, the music back end chosen by the options, and the question about
// hardware acceleration when the application ends.
#include "AppBaseFixture.h"
#include "engine/app/AppBaseCursors.h"
#include "engine/graphics/D3DTester.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/sound/BassMusicInterface.h"
#include "engine/sound/FModMusicInterface.h"
#include "engine/sound/MusicInterface.h"
#include "engine/toolbox/DataFolders.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/DebugOutput.h"
#include "platform/Folders.h"
#include "platform/HeadlessWindow.h"
#include "platform/InstanceLock.h"
#include "platform/InstanceNotify.h"
#include "platform/Paths.h"
#include "platform/Window.h"
#include "platform/WindowsMessages.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace apptest {
namespace {

using namespace platform;

class InputWidget : public Engine::Widget {
public:
    void MouseLeave() override { ++mLeaves; }
    void MouseWheel(int delta) override { mWheel.push_back(delta); }
    int mLeaves = 0;
    std::vector<int> mWheel;
};

TEST_F(AppBaseTest, DisabledWindowStaysOnTheTaskBar)
{
    TestApp& app = MakeRunningApp();
    Send(app, WM_ENABLE, 0);
    EXPECT_TRUE(app.mWindowDisabled);
    EXPECT_FALSE(app.IsWindowEnabled());
    EXPECT_EQ(Send(app, WM_QUERYOPEN), 0);
    Send(app, WM_ENABLE, 1);
    EXPECT_TRUE(app.IsWindowEnabled());
    EXPECT_TRUE(app.mDeferredMessages.empty()); // neither is queued
}

TEST_F(AppBaseTest, NotifyMessageOfASecondInstanceRestoresTheWindow)
{
    TestApp& app = MakeRunningApp();
    ASSERT_NE(app.mNotifyMessage, 0u);
    Window& window = *app.GetWindow();
    window.Show(ShowCommand::Minimize);
    ASSERT_TRUE(window.IsMinimized());
    // Another value than 0 asks for nothing.
    EXPECT_EQ(Send(app, app.mNotifyMessage, 1), 0);
    EXPECT_TRUE(window.IsMinimized());
    EXPECT_EQ(Send(app, app.mNotifyMessage, 0), 0);
    EXPECT_FALSE(window.IsMinimized());
    EXPECT_TRUE(app.mDeferredMessages.empty());
}

TEST_F(AppBaseTest, ClickOnTheFrameRestartsTheLoopClock)
{
    TestApp& app = MakeRunningApp();
    app.AccumulateTime();
    mClock.AdvanceMilliseconds(150);
    Send(app, WM_NCLBUTTONDOWN, 2);
    EXPECT_EQ(app.mTimeAccumulator, 0.0);
    EXPECT_EQ(app.mLastTime, mClock.MultimediaTime());
    // Dragging the window for a while is not caught up afterwards.
    mClock.AdvanceMilliseconds(3);
    app.AccumulateTime();
    EXPECT_EQ(app.mTimeAccumulator, 3.0);
}

TEST_F(AppBaseTest, WindowTimerSeesTheMouseLeaveAndComeBack)
{
    TestApp& app = MakeRunningApp();
    auto widget = std::make_unique<InputWidget>();
    widget->Resize(0, 0, 100, 100);
    app.mWidgetManager->AddWidget(widget.get());
    Window& window = *app.GetWindow();
    window.Input().MouseMove(20, 30);
    Send(app, WM_MOUSEMOVE, 0, MakeLParam(20, 30));
    app.HandleDeferredMessages(false);
    ASSERT_TRUE(app.mMouseInWindow);

    window.Input().MouseLeave();
    Send(app, WM_TIMER, 100);
    app.HandleDeferredMessages(false);
    EXPECT_FALSE(app.mMouseInWindow);
    EXPECT_EQ(widget->mLeaves, 1);

    window.Input().MouseMove(40, 40);
    Send(app, WM_TIMER, 100);
    app.HandleDeferredMessages(false);
    EXPECT_TRUE(app.mMouseInWindow);

    // Only the window's own timer, and only while the main loop runs, does this.
    window.Input().MouseLeave();
    Send(app, WM_TIMER, 7);
    app.HandleDeferredMessages(false);
    EXPECT_TRUE(app.mMouseInWindow);
    app.mInMainLoop = false;
    Send(app, WM_TIMER, 100);
    app.HandleDeferredMessages(false);
    EXPECT_TRUE(app.mMouseInWindow);
    app.mWidgetManager->RemoveWidget(widget.get());
}

TEST_F(AppBaseTest, WindowTimerDecidesAPendingWebAddress)
{
    struct Case {
        bool active;
        uint32_t waited;
        bool stillPending;
    };
    // The address counts as opened once the program lost the focus for it after 8 s, and as
    // failed when it still has the focus after 12 s.
    const Case cases[] = {
        {false, 8001, false},
        {false, 7000, true},
        {true, 11000, true},
        {true, 12001, false},
    };
    for (const Case& c : cases) {
        TestApp& app = MakeRunningApp();
        app.mLastTimerTick = mClock.Ticks();
        app.mTimerGapStart = mClock.Ticks() - 6000; // ticks have run for six seconds
        app.mURLPending = true;
        app.mURLOpenTime = mClock.Ticks();
        app.mActive = c.active;
        mClock.AdvanceMilliseconds(c.waited);
        // Ticks kept coming: no gap resets the run of ticks.
        app.mLastTimerTick = mClock.Ticks() - 10;
        Send(app, WM_TIMER, 100);
        app.HandleDeferredMessages(false);
        EXPECT_EQ(app.mURLPending, c.stillPending) << c.active << " " << c.waited;
    }
}

TEST_F(AppBaseTest, WebAddressWaitsForTicksAfterAGap)
{
    TestApp& app = MakeRunningApp();
    app.mURLPending = true;
    app.mURLOpenTime = mClock.Ticks();
    app.mActive = false;
    // The first tick after a long pause starts a new run: nothing is decided for five seconds.
    mClock.AdvanceMilliseconds(9000);
    Send(app, WM_TIMER, 100);
    app.HandleDeferredMessages(false);
    EXPECT_EQ(app.mTimerGapStart, mClock.Ticks());
    EXPECT_TRUE(app.mURLPending);
}

TEST_F(AppBaseTest, WheelNotchesReachTheFocusedWidget)
{
    TestApp& app = MakeRunningApp();
    auto widget = std::make_unique<InputWidget>();
    widget->Resize(0, 0, 100, 100);
    app.mWidgetManager->AddWidget(widget.get());
    app.mWidgetManager->SetFocus(widget.get());
    Send(app, WM_MOUSEWHEEL, static_cast<uintptr_t>(240) << 16);
    Send(app, WM_MOUSEWHEEL, static_cast<uintptr_t>(static_cast<uint16_t>(-120)) << 16);
    app.HandleDeferredMessages(false);
    EXPECT_EQ(widget->mWheel, std::vector<int>({2, -1}));
    app.mWidgetManager->RemoveWidget(widget.get());
}

TEST_F(AppBaseTest, MusicBackEndFollowsTheSoundOptions)
{
    struct Case {
        bool noSound;
        bool fmod;
        const char* kind;
    };
    const Case cases[] = {{true, true, "silent"}, {false, true, "fmod"}, {false, false, "bass"}};
    for (const Case& c : cases) {
        TestApp& app = MakeApp();
        app.mNoSound = c.noSound;
        app.mUseFModMusic = c.fmod;
        app.Init();
        Engine::MusicInterface* music = app.mMusicInterface.get();
        ASSERT_NE(music, nullptr);
        const char* kind = dynamic_cast<Engine::FModMusicInterface*>(music) != nullptr ? "fmod"
            : dynamic_cast<Engine::BassMusicInterface*>(music) != nullptr              ? "bass"
                                                                                       : "silent";
        EXPECT_STREQ(kind, c.kind);
        EXPECT_DOUBLE_EQ(music->GetVolume(), 0.85);
    }
}

void Collect(std::string_view text, void* context) { static_cast<std::string*>(context)->append(text); }

TEST_F(AppBaseTest, EndOfTheMainLoopReportsItsCounts)
{
    TestApp& app = MakeApp();
    app.Init();
    app.GetWindow()->PostMessage(WM_CLOSE);
    std::string output;
    platform::SetDebugSink(&Collect, &output);
    app.Start();
    platform::SetDebugSink(nullptr, nullptr);
    // Closed in the first step: nothing was updated or drawn, so no average is given.
    EXPECT_NE(output.find("Seconds       = 0\r\n"
                          "Sleep Count   = 0\r\n"
                          "Update Count  = 0\r\n"
                          "Draw Count    = 0\r\n"
                          "Draw Time     = 0\r\n"
                          "Screen Blt    = 0\r\n"),
        std::string::npos)
        << output;
    EXPECT_EQ(output.find("Avg FPS"), std::string::npos);
}

TEST_F(AppBaseTest, ScreenSaverTakesMonitorWakingForNoInput)
{
    TestApp& app = MakeApp();
    app.mCommandLine = "-screensaver";
    app.Init();
    Window& window = *app.GetWindow();
    // The monitor powering down and up again brings activation changes and a move: not the user.
    Send(app, WM_SYSCOMMAND, SC_MONITORPOWER, 0);
    Send(app, WM_ACTIVATEAPP, 0);
    Send(app, WM_CLOSE);
    EXPECT_FALSE(window.IsQueued(WM_CLOSE));
    // A key is the user, even then.
    Send(app, WM_KEYDOWN, 'A');
    EXPECT_TRUE(window.IsQueued(WM_CLOSE));
}

TEST_F(AppBaseTest, ScreenSaverClosesOnActivationLossOnceTheMonitorIsAwake)
{
    TestApp& app = MakeApp();
    app.mCommandLine = "-screensaver";
    app.Init();
    Send(app, WM_SYSCOMMAND, SC_MONITORPOWER, 0);
    mClock.AdvanceMilliseconds(1001);
    Send(app, WM_ACTIVATEAPP, 1); // gaining activation is no reason to close
    EXPECT_FALSE(app.GetWindow()->IsQueued(WM_CLOSE));
    Send(app, WM_ACTIVATEAPP, 0);
    EXPECT_TRUE(app.GetWindow()->IsQueued(WM_CLOSE));
}

TEST_F(AppBaseTest, CtrlAltDTogglesTheDebugKeys)
{
    TestApp& app = MakeRunningApp();
    auto press = [&app](uintptr_t key) {
        Send(app, WM_KEYDOWN, key);
        app.HandleDeferredMessages(false);
    };
    auto release = [&app](uintptr_t key) {
        Send(app, WM_KEYUP, key);
        app.HandleDeferredMessages(false);
    };
    press('D');
    release('D');
    EXPECT_FALSE(app.mDebugKeysEnabled);
    press(17);
    press('D');
    release('D');
    EXPECT_FALSE(app.mDebugKeysEnabled); // Ctrl alone
    press(18);
    press('D');
    EXPECT_TRUE(app.mDebugKeysEnabled);
    release('D');
    press('D');
    EXPECT_FALSE(app.mDebugKeysEnabled);
}

TEST_F(AppBaseTest, ScreenInVideoMemoryHandsTheWidgetsTheNewScreen)
{
    TestApp& app = MakeRunningApp();
    const Engine::Image* before = app.mWidgetManager->mImage;
    ASSERT_NE(before, nullptr);
    app.SetScreenInVideoMemory(true);
    EXPECT_TRUE(app.mScreenInVideoMemory);
    EXPECT_TRUE(app.mDDInterface->mDrawInVideoMemory);
    EXPECT_EQ(app.mWidgetManager->mImage, static_cast<Engine::Image*>(app.mDDInterface->GetScreenImage()));
    app.SetScreenInVideoMemory(false);
    EXPECT_FALSE(app.mDDInterface->mDrawInVideoMemory);
    EXPECT_EQ(app.mWidgetManager->mImage, static_cast<Engine::Image*>(app.mDDInterface->GetScreenImage()));
}

TEST_F(AppBaseTest, WritableDataFolderIsNarrowTextUnderTheUsersData)
{
    // A Cyrillic home folder, as UTF-8 on disk.
    platform::OverrideUserDataFolder("/home/\xD0\xB8\xD0\xB2\xD0\xB0\xD0\xBD/.local/share");
    TestApp& app = MakeApp();
    app.mCompanyName = "Tovak";
    app.mProductName = "Brakken";
    app.Init();
    platform::OverrideUserDataFolder("");
    EXPECT_EQ(Engine::GetAppDataFolder(), "/home/\xE8\xE2\xE0\xED/.local/share\\Tovak\\Brakken\\");
    EXPECT_EQ(app.mDemoFileName, Engine::GetAppDataFolder() + "engineapp.dmo");
    EXPECT_EQ(platform::MapPath(Engine::GetAppDataFolder() + "x.dat"),
        "/home/\xD0\xB8\xD0\xB2\xD0\xB0\xD0\xBD/.local/share/Tovak/Brakken/x.dat");
    Engine::SetAppDataFolder("");
}

TEST_F(AppBaseTest, SecondStartBringsTheFirstWindowBack)
{
    const std::string product = "BrakkenNotify" + std::to_string(::getpid());
    const TestProductLock lockFile(product);
    TestApp& app = MakeApp();
    app.mProductName = product;
    app.mSingleInstance = true;
    app.Init();
    app.mInMainLoop = true;
    Window& window = *app.GetWindow();
    window.Show(ShowCommand::Minimize);

    // The second start finds the lock taken and tells the first before it ends.
    platform::InstanceLock taken;
    EXPECT_FALSE(taken.Acquire(product + "Mutex"));
    EXPECT_TRUE(platform::InstanceNotifier::Notify(product + "Mutex"));

    // The first sees it at its next window tick, as the registered message to its window.
    Send(app, WM_TIMER, 100);
    app.HandleDeferredMessages(false);
    EXPECT_TRUE(window.IsQueued(app.mNotifyMessage));
    Step();
    EXPECT_FALSE(window.IsMinimized());
}

TEST_F(AppBaseTest, SecondInstanceTellsTheFirstAndExitsWithZero)
{
    const std::string product = "BrakkenSecond" + std::to_string(::getpid());
    const TestProductLock lockFile(product);
    platform::InstanceLock firstLock;
    ASSERT_TRUE(firstLock.Acquire(product + "Mutex"));
    platform::InstanceNotifier first;
    ASSERT_TRUE(first.Listen(product + "Mutex"));
    TestApp& app = MakeApp();
    app.mProductName = product;
    app.mSingleInstance = true;
    const int status = InitExitStatus(app);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(first.TakeNotification());
}

TEST(BitmapCursorTest, HandAndFistAreOutlinedWithTheHotSpotOnThem)
{
    for (const Engine::BitmapCursor* cursor : {&Engine::GetHandCursor(), &Engine::GetDragCursor()}) {
        const platform::FrameView& image = cursor->mImage;
        ASSERT_TRUE(image.IsValid());
        EXPECT_EQ(image.width, 32);
        EXPECT_EQ(image.height, 32);
        EXPECT_EQ(image.Row(0)[0] >> 24, 0u); // transparent ground
        EXPECT_NE(image.Row(cursor->mHotY)[cursor->mHotX] >> 24, 0u);
        int black = 0, white = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                black += image.Row(y)[x] == 0xFF000000u;
                white += image.Row(y)[x] == 0xFFFFFFFFu;
            }
        }
        EXPECT_GT(black, 40);
        EXPECT_GT(white, 80);
    }
    EXPECT_EQ(Engine::GetHandCursor().mHotX, 11);
    EXPECT_EQ(Engine::GetHandCursor().mHotY, 4);
    EXPECT_EQ(Engine::GetDragCursor().mHotX, 15);
    EXPECT_EQ(Engine::GetDragCursor().mHotY, 10);
    // The tip of the finger is the top of the hand.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 32; ++x)
            EXPECT_EQ(Engine::GetHandCursor().mImage.Row(y)[x] >> 24, 0u);
}

TEST_F(AppBaseTest, HandAndDragCursorsShowTheProgramsBitmaps)
{
    TestApp& app = MakeRunningApp();
    app.mMouseInWindow = true;
    auto& window = static_cast<platform::HeadlessWindow&>(*app.GetWindow());
    for (int number : {1, 2}) {
        app.SetCursor(3);
        EXPECT_FALSE(window.HasColorCursor());
        EXPECT_EQ(window.Cursor(), SystemCursor::IBeam);
        app.SetCursor(number);
        EXPECT_TRUE(window.HasColorCursor()) << number;
    }
    // An image for the number is drawn only with custom cursors on; off, the bitmap shows.
    Engine::MemoryImage image;
    image.Create(8, 8);
    app.mCursorImages[1] = &image;
    app.SetCursor(3);
    app.SetCursor(1);
    EXPECT_TRUE(window.HasColorCursor());
    EXPECT_EQ(app.mDDInterface->mCursorImage, nullptr);
    app.mCursorImages[1] = nullptr;
    // A cursor override replaces every number.
    app.mCursorOverride = 10;
    app.SetCursor(1);
    EXPECT_FALSE(window.HasColorCursor());
    EXPECT_EQ(window.Cursor(), SystemCursor::Wait);
}

// Loading work still running when the application goes (no main loop waited for it).
class SlowLoadingApp : public TestApp {
public:
    void RunLoadingThread() override { Work(this); }
    static void Work(Engine::AppBase* app)
    {
        sStarted = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        sSawManagers = app->mResourceManager != nullptr && app->mWidgetManager != nullptr;
    }
    static inline std::atomic<bool> sStarted{false};
    static inline std::atomic<bool> sSawManagers{false};
};

TEST_F(AppBaseTest, DestructionLetsLoadingWorkEndBeforeTakingTheManagersAway)
{
    auto app = std::make_unique<SlowLoadingApp>();
    app->Init();
    app->StartLoadingThread();
    while (!SlowLoadingApp::sStarted)
        std::this_thread::yield();
    app.reset();
    EXPECT_TRUE(SlowLoadingApp::sSawManagers);
}

// A run in which 3-D acceleration was switched on: what the end of the application asks and keeps.
class ThreeDAtTheEnd : public AppBaseTest {
protected:
    TestApp& RunWithThreeDSwitchedOn(const std::string& warning)
    {
        TestApp& app = MakeApp();
        app.mRegistryKey = "Tovak\\Brakken";
        app.mTitlePrefix = "Brakken";
        app.Init();
        app.m3DChanged = true;
        app.mDDInterface->mIs3D = true;
        if (app.mDDInterface->mD3DTester == nullptr)
            app.mDDInterface->mD3DTester = new Engine::D3DTester();
        app.mDDInterface->mD3DTester->mFailureReason.clear();
        app.mDDInterface->mD3DTester->mWarning = warning;
        return app;
    }
    std::optional<uint32_t> StoredIs3D()
    {
        return platform::GetSettingsStore().GetDWord("SOFTWARE\\Tovak\\Brakken", "Is3D");
    }
};

TEST_F(ThreeDAtTheEnd, WarnedTestAsksOnceAndNoKeepsNothing)
{
    RunWithThreeDSwitchedOn("video memory is low");
    platform::GetHeadlessMessageBoxSink().Script(IdNo);
    mApp.reset();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, L"Brakken Hardware Acceleration Confirmation");
    EXPECT_EQ(Boxes()[0].text.rfind(L"Hardware Acceleration was switched on during this session.\r\n", 0), 0u);
    EXPECT_EQ(Boxes()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(Boxes()[0].icon, MessageIcon::Question);
    EXPECT_EQ(StoredIs3D(), std::nullopt);
}

TEST_F(ThreeDAtTheEnd, WarnedTestAnsweredYesKeepsThreeDOn)
{
    RunWithThreeDSwitchedOn("video memory is low");
    platform::GetHeadlessMessageBoxSink().Script(IdYes);
    mApp.reset();
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(StoredIs3D(), std::optional<uint32_t>(1));
}

TEST_F(ThreeDAtTheEnd, CleanTestOrAStoredChoiceIsKeptWithoutAsking)
{
    RunWithThreeDSwitchedOn("");
    mApp.reset();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(StoredIs3D(), std::optional<uint32_t>(1));

    // A stored choice is overwritten with this run's, even after a warning.
    TestApp& app = RunWithThreeDSwitchedOn("video memory is low");
    platform::GetSettingsStore().SetDWord("SOFTWARE\\Tovak\\Brakken", "Is3D", 1);
    app.Set3DAcceleration(false, false);
    mApp.reset();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(StoredIs3D(), std::optional<uint32_t>(0));
}

// An application that keeps the player's 3-D choice in its own settings: its choice starts the
// display over a stored one, the hardware test still runs, and the end asks nothing and leaves the
// stored value as it was.
TEST_F(ThreeDAtTheEnd, AnApplicationKeepingItsOwnChoiceIsNeitherOverruledNorAsked)
{
    platform::GetSettingsStore().SetDWord("SOFTWARE\\Tovak\\Brakken", "Is3D", 1);
    TestApp& app = MakeApp();
    app.mRegistryKey = "Tovak\\Brakken";
    app.mTitlePrefix = "Brakken";
    app.mChosen3D = false;
    app.Init();
    EXPECT_FALSE(app.UsesHardware3D());
    ASSERT_NE(app.mDDInterface->mD3DTester, nullptr);
    EXPECT_TRUE(app.Is3DSupported());
    app.mDDInterface->mD3DTester->mWarning = "video memory is low";
    app.Set3DAcceleration(true, true);
    EXPECT_TRUE(app.UsesHardware3D());
    mApp.reset();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(StoredIs3D(), std::optional<uint32_t>(1));
}

} // namespace
} // namespace apptest
