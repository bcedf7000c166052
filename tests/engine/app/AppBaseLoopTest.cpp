// The main loop under a manual clock: fixed-step updates, catch-up after a stall, sleeping,
// stopping with speed 0, deferred deletion across nested loops and shutdown requests.
#include "AppBaseFixture.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/Graphics.h"
#include "engine/types/Color.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/HeadlessPresenter.h"
#include "platform/Window.h"
#include "platform/WindowsMessages.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace apptest {
namespace {

TEST_F(AppBaseTest, OneSimulatedSecondGivesOneHundredUpdates)
{
    TestApp& app = MakeRunningApp();
    StepUntil(mClock.MultimediaTime() + 100); // settle: the loop has read the clock
    const int32_t updates = app.mUpdateCount;
    const int32_t sleeps = app.mSleepCount;
    StepUntil(mClock.MultimediaTime() + 1000);

    EXPECT_EQ(app.mUpdateCount - updates, 100);
    // Idle, the loop sleeps between updates instead of spinning.
    EXPECT_EQ(app.mSleepCount - sleeps, 100);
}

TEST_F(AppBaseTest, StallOfOneSecondCatchesUpTwentyUpdates)
{
    TestApp& app = MakeRunningApp();
    StepUntil(mClock.MultimediaTime() + 200);
    // Finish the current update so that the stall begins between two steps of waiting.
    const int32_t sleeps = app.mSleepCount;
    while (app.mSleepCount == sleeps)
        Step();

    mClock.AdvanceMilliseconds(1000);
    const int32_t updates = app.mUpdateCount;
    const int32_t sleepsAfterStall = app.mSleepCount;
    while (app.mSleepCount == sleepsAfterStall)
        Step();

    // 200 ms of catch-up at 10 ms a step, not the 100 steps the stall was worth.
    EXPECT_EQ(app.mUpdateCount - updates, 20);
}

// A widget that changes every update, so that every draw pass presents.
class BusyWidget : public Engine::Widget {
public:
    void Update() override { MarkDirty(); }
};

TEST_F(AppBaseTest, RefreshPacedFramesCarryFractionalUpdates)
{
    TestApp& app = MakeApp();
    app.mIsWindowed = false; // full screen: updates follow the 60 Hz display
    app.mVSyncUpdates = true;
    app.Init();
    app.mInMainLoop = true;
    app.mLoadingFinished = true;
    ASSERT_EQ(app.mRefreshRate, 60);
    BusyWidget widget;
    widget.Resize(0, 0, 10, 10);
    app.mWidgetManager->AddWidget(&widget);

    // Each frame is worth 1000 / (60 x 10) = 1.667 update steps: the presents come after 1, then
    // 2, then 2 more updates.
    std::vector<int32_t> updatesAtPresent;
    int32_t draws = app.mDrawCount;
    for (int guard = 0; updatesAtPresent.size() < 4 && guard < 1000; ++guard) {
        Step();
        if (app.mDrawCount != draws) {
            draws = app.mDrawCount;
            updatesAtPresent.push_back(app.mUpdateCount);
        }
    }
    app.mWidgetManager->RemoveWidget(&widget);
    ASSERT_EQ(updatesAtPresent.size(), 4u);
    EXPECT_EQ(updatesAtPresent[1] - updatesAtPresent[0], 1);
    EXPECT_EQ(updatesAtPresent[2] - updatesAtPresent[1], 2);
    EXPECT_EQ(updatesAtPresent[3] - updatesAtPresent[2], 2);
    ASSERT_FALSE(app.mFractions.empty());
    EXPECT_NEAR(app.mFractions.back(), 1.6667f, 1e-3);
    EXPECT_FALSE(app.mVSyncBroken);
}

TEST_F(AppBaseTest, RefreshPacingFasterThanRealTimeIsGivenUp)
{
    TestApp& app = MakeApp();
    app.mIsWindowed = false;
    app.mVSyncUpdates = true;
    app.Init();
    app.mInMainLoop = true;
    app.mLoadingFinished = true;
    BusyWidget widget;
    widget.Resize(0, 0, 10, 10);
    app.mWidgetManager->AddWidget(&widget);

    // A frame every 5 ms makes a second's worth of updates in about 300 ms.
    int32_t draws = app.mDrawCount;
    for (int guard = 0; !app.mVSyncBroken && guard < 20000; ++guard) {
        Step();
        if (app.mDrawCount != draws) {
            draws = app.mDrawCount;
            mClock.AdvanceMilliseconds(5);
        }
    }
    app.mWidgetManager->RemoveWidget(&widget);
    EXPECT_TRUE(app.mVSyncBroken);
    // Three fast windows after the first, which only starts the measure.
    EXPECT_GE(app.mUpdateCount, 300);
    EXPECT_LT(app.mUpdateCount, 800);
}

TEST_F(AppBaseTest, DoubleSpeedForcesADrawAfterTwentyUpdateDecisions)
{
    TestApp& app = MakeRunningApp();
    app.mSpeed = 2.0;
    BusyWidget widget;
    widget.Resize(0, 0, 10, 10);
    app.mWidgetManager->AddWidget(&widget);
    StepUntil(mClock.MultimediaTime() + 100);

    // After a stall 200 ms are caught up at 5 ms a step; the run of updates is cut by draws.
    mClock.AdvanceMilliseconds(1000);
    const int32_t sleeps = app.mSleepCount;
    int32_t draws = app.mDrawCount;
    int32_t updates = app.mUpdateCount;
    std::vector<int32_t> runs;
    while (app.mSleepCount == sleeps) {
        Step();
        if (app.mDrawCount != draws) {
            runs.push_back(app.mUpdateCount - updates);
            draws = app.mDrawCount;
            updates = app.mUpdateCount;
        }
    }
    app.mWidgetManager->RemoveWidget(&widget);
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs[0], 19);
    EXPECT_EQ(runs[1], 19);
}

// Paints its area in one colour.
class PaintWidget : public Engine::Widget {
public:
    void Draw(Engine::Graphics* g) override
    {
        g->SetColor(Engine::Color(10, 200, 30));
        g->FillRect(0, 0, mWidth, mHeight);
    }
};

TEST_F(AppBaseTest, PresentedFramesReachTheWindowWhereverItIs)
{
    TestApp& app = MakeRunningApp();
    PaintWidget widget;
    widget.Resize(0, 0, 640, 480);
    app.mWidgetManager->AddWidget(&widget);
    auto* presenter = dynamic_cast<platform::HeadlessPresenter*>(app.Presenter());
    ASSERT_NE(presenter, nullptr);

    struct Case {
        int x, y; // the window's client origin on the desktop
    };
    // On the screen, and reaching past its right and bottom edges.
    const Case cases[] = {{192, 110}, {900, 700}};
    for (const Case& c : cases) {
        app.GetWindow()->SetPosition(c.x, c.y);
        app.mWidgetManager->MarkAllDirty();
        const uint64_t before = presenter->PresentedFrames();
        app.mUpdatedSinceDraw = true;
        ASSERT_TRUE(app.DrawChanged());
        ASSERT_EQ(presenter->PresentedFrames(), before + 1) << c.x;
        const platform::FrameBuffer& frame = presenter->LastFrame();
        ASSERT_EQ(frame.width, 640);
        ASSERT_EQ(frame.height, 480);
        // The colour (10, 200, 30) as the screen's opaque fill writes it: each 8-bit channel
        // scaled by 255 / 256.
        EXPECT_EQ(frame.At(0, 0) & 0xFFFFFF, 0x09C71Du) << c.x;
        EXPECT_EQ(frame.At(639, 479) & 0xFFFFFF, 0x09C71Du) << c.x;
        mClock.AdvanceMilliseconds(20);
    }
    app.mWidgetManager->RemoveWidget(&widget);
}

TEST_F(AppBaseTest, SpeedZeroStopsUpdatesButStillPumpsMessages)
{
    TestApp& app = MakeRunningApp();
    app.mSpeed = 0.0;
    const int32_t updates = app.mUpdateCount;
    for (int i = 0; i < 50; ++i) {
        mClock.AdvanceMilliseconds(10);
        Step();
    }
    EXPECT_EQ(app.mUpdateCount, updates);

    app.GetWindow()->PostMessage(platform::WM_CLOSE);
    Step(4);
    EXPECT_TRUE(app.mShutdown);
}

TEST_F(AppBaseTest, NoCatchUpWindowDropsLostTime)
{
    TestApp& app = MakeRunningApp();
    StepUntil(mClock.MultimediaTime() + 50);
    app.mNoCatchUpMs = 5000;
    mClock.AdvanceMilliseconds(1000);
    const int32_t updates = app.mUpdateCount;
    const int32_t sleeps = app.mSleepCount;
    while (app.mSleepCount == sleeps)
        Step();
    EXPECT_EQ(app.mUpdateCount - updates, 1);
    // The window counts down by the stall and the last 10 ms sleep before it.
    EXPECT_EQ(app.mNoCatchUpMs, 3990);
}

// A widget that, when clicked, asks for its own deletion and then runs a modal loop.
class ModalWidget : public Engine::Widget {
public:
    ModalWidget(TestApp& app, bool& alive) : mApp(app), mAlive(alive) { mAlive = true; }
    ~ModalWidget() override { mAlive = false; }

    void MouseDown(int, int, int, int) override
    {
        mApp.SafeDeleteWidget(this);
        for (int i = 0; i < 30; ++i) {
            bool updated = false;
            mApp.RunStep(updated);
            mSurvivedNestedSteps = mSurvivedNestedSteps && mAlive;
        }
        mLoopDepth = mApp.mStepDepth;
    }

    TestApp& mApp;
    bool& mAlive;
    bool mSurvivedNestedSteps = true;
    int mLoopDepth = -1;
};

TEST_F(AppBaseTest, SafeDeletedWidgetSurvivesNestedLoopAndGoesAtOuterStep)
{
    TestApp& app = MakeRunningApp();
    bool alive = false;
    auto* widget = new ModalWidget(app, alive);
    widget->Resize(0, 0, 100, 100);
    app.mWidgetManager->AddWidget(widget);

    app.GetWindow()->PostMessage(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::MakeLParam(10, 10));
    // Pump and replay the click: the handler's nested steps run inside this outer step.
    while (widget->mLoopDepth < 0 && alive)
        Step();
    ASSERT_TRUE(alive);
    EXPECT_TRUE(widget->mSurvivedNestedSteps);
    EXPECT_EQ(widget->mLoopDepth, 1);
    ASSERT_EQ(app.mSafeDeleteList.size(), 1u);

    for (int i = 0; i < 5 && alive; ++i)
        Step();
    EXPECT_FALSE(alive);
    EXPECT_TRUE(app.mSafeDeleteList.empty());
}

TEST_F(AppBaseTest, ShutdownFromAnotherThreadOnlyRaisesTheRequest)
{
    TestApp& app = MakeRunningApp();
    std::thread worker([&app] { app.Shutdown(); });
    worker.join();
    EXPECT_TRUE(app.mShutdownRequested);
    EXPECT_FALSE(app.mShutdown);
    EXPECT_EQ(app.mShutdownCount, 0);

    // The next timing pass on the main thread carries it out.
    for (int i = 0; i < 5 && !app.mShutdown; ++i)
        Step();
    EXPECT_TRUE(app.mShutdown);
    EXPECT_EQ(app.mShutdownCount, 1);
    app.Shutdown();
    EXPECT_EQ(app.mShutdownCount, 1);
}

TEST_F(AppBaseTest, StartRunsUntilCloseWithThreadsAndReturns)
{
    TestApp& app = MakeApp();
    app.mAutoStartLoadingThread = true;
    app.Init();
    // The close arrives once the loop has run a while.
    app.GetWindow()->PostMessage(platform::WM_CLOSE);
    app.Start();
    EXPECT_TRUE(app.mShutdown);
    EXPECT_FALSE(app.mInMainLoop);
    EXPECT_FALSE(app.mCursorThreadRunning);
    EXPECT_TRUE(app.mLoadingThreadDone);
    EXPECT_EQ(app.mShutdownCount, 1);
}

class CursorApp : public TestApp {
public:
    using Engine::AppBase::CursorAtRest;
    using Engine::AppBase::MoveCursorOnce;
    using Engine::AppBase::WaitForCursorWork;
    using Engine::AppBase::WakeCursorThread;
};

// While the pointer rests where the display drew the cursor the cursor thread has nothing to do
// and waits; the main thread wakes it once the pointer moved, and only then.
TEST_F(AppBaseTest, TheCursorThreadRestsUntilThePointerMoves)
{
    auto app = std::make_unique<CursorApp>();
    app->Init();
    Engine::DDInterface& display = *app->mDDInterface;
    const int x = display.mCursorX.load(), y = display.mCursorY.load();
    EXPECT_TRUE(app->CursorAtRest()); // nothing presented yet
    app->mDrawCount = 1;
    app->GetWindow()->Input().MouseMove(x + 7, y);
    EXPECT_FALSE(app->CursorAtRest());
    app->GetWindow()->Input().MouseMove(x, y);
    EXPECT_TRUE(app->CursorAtRest());
    app->mPlaying = true; // a demo's pointer is looked at every 10 ms
    EXPECT_FALSE(app->CursorAtRest());
    app->mPlaying = false;

    std::atomic<bool> woke{false};
    std::thread cursor([&] {
        app->WaitForCursorWork();
        woke = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    app->WakeCursorThread(false); // still at rest: it keeps waiting
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_FALSE(woke.load());
    app->GetWindow()->Input().MouseMove(x + 3, y + 2);
    app->WakeCursorThread(false);
    for (int i = 0; i < 200 && !woke.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(woke.load());
    cursor.join();
}

TEST_F(AppBaseTest, TheCursorThreadFollowsThePointerOrThePlayingDemo)
{
    auto app = std::make_unique<CursorApp>();
    app->Init();
    app->mDrawCount = 1; // the cursor moves once a frame was presented
    app->GetWindow()->Input().MouseMove(30, 40);
    app->mDemoMouseX = 120;
    app->mDemoMouseY = 80;
    Engine::DDInterface& display = *app->mDDInterface;
    const int drawnX = display.mCursorX.load();
    struct Case {
        bool playing;
        int x, y;
    };
    for (const Case& c : {Case{false, 30, 40}, Case{true, 120, 80}}) {
        app->mPlaying = c.playing;
        // A frame is due: the position waits for it.
        app->mNextDrawTime = mClock.MultimediaTime();
        app->MoveCursorOnce();
        EXPECT_EQ(display.mNextCursorX.load(), c.x) << c.playing;
        EXPECT_EQ(display.mNextCursorY.load(), c.y) << c.playing;
        EXPECT_EQ(display.mCursorX.load(), drawnX);
    }
    app->mPlaying = false;
}

// Loads on its own thread, and closes itself once the main thread has seen the loading end.
class LoadingApp : public TestApp {
public:
    void RunLoadingThread() override
    {
        mLoadingThreadId = std::this_thread::get_id();
        mLoadingTasksTotal = 3;
        for (int i = 0; i < 3; ++i)
            ++mLoadingTasksDone;
    }
    void LoadingFinished() override
    {
        mFinishedOnThread = std::this_thread::get_id();
        mBoostAtFinish = mLoadingBoost;
        mUpdatesAtFinish = mUpdateCount;
    }
    void UpdateOnce() override
    {
        TestApp::UpdateOnce();
        if (mFinishedOnThread != std::thread::id() && mUpdateCount == mUpdatesAtFinish + 3)
            GetWindow()->PostMessage(platform::WM_CLOSE);
    }
    std::thread::id mLoadingThreadId;
    std::thread::id mFinishedOnThread;
    bool mBoostAtFinish = true;
    int32_t mUpdatesAtFinish = -1;
};

TEST_F(AppBaseTest, LoadingRunsOnItsThreadAndEndsOnTheMainThread)
{
    auto app = std::make_unique<LoadingApp>();
    app->mAutoStartLoadingThread = true;
    app->Init();
    EXPECT_EQ(app->GetLoadingProgress(), 0.0);
    app->Start();
    EXPECT_NE(app->mLoadingThreadId, std::this_thread::get_id());
    EXPECT_EQ(app->mFinishedOnThread, std::this_thread::get_id());
    EXPECT_FALSE(app->mBoostAtFinish);
    EXPECT_TRUE(app->mLoadingFinished);
    EXPECT_EQ(app->GetLoadingProgress(), 1.0);
    EXPECT_TRUE(app->mShutdown);
}

TEST_F(AppBaseTest, LoadingProgressFollowsTheCounters)
{
    TestApp& app = MakeApp();
    EXPECT_EQ(app.GetLoadingProgress(), 0.0);
    app.mLoadingThreadStarted = true;
    app.mLoadingThreadDone = true;
    app.mLoadingTasksTotal = 4;
    app.mLoadingTasksDone = 1;
    EXPECT_DOUBLE_EQ(app.GetLoadingProgress(), 0.25);
    app.mLoadingTasksDone = 9;
    EXPECT_DOUBLE_EQ(app.GetLoadingProgress(), 1.0);
}

} // namespace
} // namespace apptest
