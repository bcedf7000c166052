// The main loop: steps that pump the window messages and replay the deferred ones, fixed-length
// updates with catch-up and sleeping, the draw pass and the presentation, the deferred deletion
// of widgets, and the cursor and loading threads.
#include "engine/app/AppBase.h"
#include "engine/app/WindowProcedure.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/DDInterfaceSeam.h"
#include "engine/sound/DSoundManager.h"
#include "engine/sound/MusicInterface.h"
#include "engine/toolbox/Formatting.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/DirectDraw.h"
#include "platform/DirectDrawEnvironment.h"
#include "platform/DirectDrawPresentation.h"
#include "platform/Presenter.h"
#include "platform/Window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Engine {

namespace {

// The most time, in milliseconds, that the loop may owe. After a longer stall the rest is dropped:
// with 10 ms frames at normal speed at most 20 updates are made up.
constexpr double kMaxTimeAccumulator = 200.0;

uint32_t Now() { return platform::GetClock().MultimediaTime(); }

void Sleep(uint32_t milliseconds) { platform::GetClock().Sleep(milliseconds); }

} // namespace

// Blocks until shutdown. The order at the end matters: pending deletions, then the loading thread,
// then the statistics, AfterMainLoop and the saving of settings. If shutdown was requested
// beforehand it returns at once and does none of this.
void AppBase::Start()
{
    if (mShutdown)
        return;

    // A thread that has finished is still joinable, and assigning to a joinable std::thread ends
    // the program, so the old one is joined first. CursorThreadProc clears the flag when it
    // leaves.
    if (!mCursorThreadRunning) {
        mCursorThreadRunning = true;
        if (mCursorThread.joinable())
            mCursorThread.join();
        mCursorThread = std::thread([this] { CursorThreadProc(); });
    }
    if (mAutoStartLoadingThread)
        StartLoadingThread();

    if (mWindow) {
        mWindow->Show(platform::ShowCommand::Show);
        mWindow->BringToFront();
    }

    // Painting and the window timer act only while this flag is up, so it has to enclose the loop.
    mInMainLoop = true;
    mStartTime = Now();
    mLastTimerTick = mStartTime;
    mLastInputTime = mStartTime;
    RunMainLoop();
    // The steps have ended and the depth is back at its value from before the loop, so widgets
    // queued inside the steps are now due.
    ProcessSafeDeleteList();
    mInMainLoop = false;

    WaitForLoadingThread();

    char line[96];
    const uint32_t elapsed = Now() - mStartTime;
    std::snprintf(line, sizeof(line), "Seconds       = %g\r\n", elapsed * 0.001);
    platform::DebugOutput(line);
    std::snprintf(line, sizeof(line), "Sleep Count   = %d\r\n", mSleepCount);
    platform::DebugOutput(line);
    std::snprintf(line, sizeof(line), "Update Count  = %d\r\n", mUpdateCount);
    platform::DebugOutput(line);
    std::snprintf(line, sizeof(line), "Draw Count    = %d\r\n", mDrawCount.load());
    platform::DebugOutput(line);
    std::snprintf(line, sizeof(line), "Draw Time     = %d\r\n", mTotalDrawTime);
    platform::DebugOutput(line);
    std::snprintf(line, sizeof(line), "Screen Blt    = %d\r\n", mScreenBltTime);
    platform::DebugOutput(line);
    // The sum is the divisor of the average, so a run with no measured time prints no such line.
    if (mTotalDrawTime + mScreenBltTime > 0) {
        std::snprintf(
            line, sizeof(line), "Avg FPS       = %d\r\n", mDrawCount.load() * 1000 / (mTotalDrawTime + mScreenBltTime));
        platform::DebugOutput(line);
    }

    AfterMainLoop();
    SaveRegistrySettings();
}

void AppBase::RunMainLoop()
{
    while (!mShutdown) {
        // RunStep refuses to work while this flag is set, which makes loops nested inside a step
        // return one after another. It is cleared here, at the outermost loop, where normal
        // stepping resumes.
        if (mExitToTop)
            mExitToTop = false;
        UpdateUntilFrame();
    }
}

// Runs steps until one of them has advanced the update count. False means that the steps were
// stopped by mExitToTop.
bool AppBase::UpdateUntilFrame()
{
    bool updated = false;
    while (RunStep(updated)) {
        if (updated)
            return true;
    }
    return false;
}

// One step of a small state machine. State 0 handles messages, state 1 makes an update or draws,
// state 2 completes the update, and state 3 marks the end of a round and becomes 0 at the next
// step. The result is false only when mExitToTop stops the loop; whether an update ran is told
// through the argument.
bool AppBase::RunStep(bool& updated)
{
    updated = false;
    if (mExitToTop)
        return false;
    if (mStepState == 3)
        mStepState = 0;
    // The depth tells nested loops apart. SafeDeleteWidget notes it, so a loop started from inside
    // a widget's handler does not delete a widget that the outer step may still be using.
    ++mStepDepth;

    if (mStepState == 0) {
        if (mWindow) {
            mWindow->Pump();
            platform::MessageRecord record;
            while (!mShutdown && mWindow->PeekMessage(record))
                DispatchWindowMessage(mHWnd, record.message, record.wparam, record.lparam);
        }
        PlayDemoMessages();
        // One deferred message is handled per step, and the state stays 0 until the queue is
        // empty. Input is therefore fully delivered before the next update sees it.
        HandleDeferredMessages(true);
        WakeCursorThread(false);
        if (mDeferredMessages.empty())
            mStepState = 1;
    } else if (mFrameStepMode == 0) {
        // ProcessTiming may run no update, one or several, so the count is compared instead of
        // trusting its result.
        const int32_t before = mUpdateCount;
        ProcessTiming(true);
        updated = (mUpdateCount != before);
    } else if (mFrameStepMode == 2) {
        // Mode 2 holds the program still: it rests for a frame and goes back to messages, so the
        // window goes on responding.
        Sleep(static_cast<uint32_t>(mFrameTimeMs));
        mStepState = 3;
    } else if (mFrameStepMode == 1) {
        // Mode 1 lets a single update and draw through. Changing to mode 2 first makes the hold
        // resume at the next step.
        mFrameStepMode = 2;
        TryUpdate();
        UpdateFraction(1.0f);
        DrawChanged();
    }

    --mStepDepth;
    return true;
}

// Does the timed work of one step. False means that it wanted to sleep but allowSleep forbade it.
bool AppBase::ProcessTiming(bool allowSleep)
{
    if (mShutdownRequested)
        Shutdown();

    // Under this condition the wait for the refresh inside the presentation sets the pace. A
    // skipped draw had no such wait, so the pass after it goes by the clock.
    const bool vsyncPaced = !mPlaying && mVSyncUpdates && !mLastDrawSkipped && !mVSyncBroken
        && (!mWindowIsWindowed || (mWaitForVSync && !mSoftVSyncWindowed));
    double frameMs;
    double updFrac;
    if (vsyncPaced) {
        frameMs = 1000.0 / mRefreshRate / mSpeed;
        // The number of updates due per refresh. At 60 Hz with 10 ms frames it is 1.667: one
        // update runs as a matter of course, and the remaining 0.667 gathers in mUpdateAccumulator
        // until it makes a whole extra update, giving 100 updates over 60 refreshes.
        updFrac = 1000.0 / (static_cast<double>(mRefreshRate) * mFrameTimeMs);
    } else {
        // Speed changes what an update costs in real time, not how long the update is for the
        // program: at 1.5 a 10 ms frame costs 6.67 ms.
        frameMs = mFrameTimeMs / mSpeed;
        updFrac = 1.0;
    }

    if (mPlaying && !mPaused && DemoFastForward(updFrac)) {
        // The next step pumps the window, so the player's keys still reach it.
        mStepState = 3;
        ProcessSafeDeleteList();
        return true;
    }

    if (!mPaused && mSpeed > 0.0) {
        const uint32_t start = Now();
        uint32_t slept = 0;
        // With refresh pacing the time is added in DrawChanged instead, straight after the
        // presentation.
        if (!vsyncPaced)
            AccumulateTime();

        bool draw = false;
        if (mStepState == 1) {
            ++mUpdatesSinceDraw;
            bool chooseDraw;
            // Keeps the picture from starving when updates cannot keep up: at normal speed a draw
            // is forced once ten updates have been counted without one, at speed 1.5 once fifteen
            // have. While loading is unfinished this does not apply.
            if (mUpdatesSinceDraw >= static_cast<int32_t>(std::ceil(mSpeed * 10.0)) && mLoadingFinished)
                chooseDraw = true;
            else if (vsyncPaced)
                chooseDraw = mUpdatedSinceDraw && static_cast<int32_t>(frameMs * 0.75) > mTimeAccumulator;
            else
                chooseDraw = mTimeAccumulator < frameMs;

            // By the clock, updates go on while at least a frame's time is owed: with 10 ms frames
            // and 25 ms owed there are updates at 25 and 15, then a draw at 5. With refresh pacing
            // a draw needs an update since the last one and less than three quarters of a frame
            // owed.
            if (!chooseDraw) {
                if (!mPlaying && mSpeed == 1.0) {
                    // Too-fast detector: a second's worth of updates in well under a second, three
                    // windows in a row, means the refresh pacing does not hold.
                    ++mFastUpdates;
                    // The limit is 1000 / mFrameTimeMs rounded up: 100 for 10 ms, 63 for 16 ms.
                    if (mFastUpdates >= (mFrameTimeMs + 999) / mFrameTimeMs) {
                        const uint32_t now = Now();
                        if (now - mFastWindowStart > 800) {
                            mFastCount = 0;
                        } else if (++mFastCount >= 3) {
                            mVSyncBroken = true;
                        }
                        mFastWindowStart = now;
                        mFastUpdates = 0;
                    }
                }
                // An update that ran is completed by state 2 in the next step, so messages are not
                // looked at between the two halves.
                if (TryUpdate())
                    mStepState = 2;
                else if (mPlaying)
                    mStepState = 3; // a demo message is due first: the next step plays it
                mUpdatedSinceDraw = true;
            } else {
                draw = true;
            }
        } else if (mStepState == 2) {
            // Second half of an update: the extra whole updates due from the fraction, the
            // fractional update, and then the payment of the time used.
            mStepState = 3;
            mUpdateAccumulator += updFrac - 1.0;
            ProcessSafeDeleteList();
            while (mUpdateAccumulator >= 1.0) {
                PlayDemoMessages();
                ++mUpdatesSinceDraw;
                if (!TryUpdate())
                    break;
                ProcessSafeDeleteList();
                mUpdateAccumulator -= 1.0;
            }
            UpdateFraction(static_cast<float>(updFrac));
            ProcessSafeDeleteList();
            mTimeAccumulator -= frameMs;
            if (vsyncPaced) {
                // A further 0.2 ms is taken off and the balance is held at zero or above, so that
                // small differences between clock and refresh do not pile up into an extra update.
                mTimeAccumulator -= 0.2;
                if (mTimeAccumulator <= 0.0)
                    mTimeAccumulator = 0.0;
            }
            // While this countdown runs, owed time is discarded rather than made up by a burst of
            // updates.
            if (mNoCatchUpMs > 0)
                mTimeAccumulator = 0.0;
        } else {
            draw = true;
        }

        if (draw) {
            mStepState = 3;
            mUpdatesSinceDraw = 0;
            if (mUpdatedSinceDraw) {
                DrawChanged();
            } else {
                // Nothing has changed, so the rest of the frame is slept away: with 10 ms frames
                // and 4.5 ms gathered, 5.5 is cut to 5 ms.
                const int wait = static_cast<int>(frameMs - mTimeAccumulator);
                if (wait > 0) {
                    if (!allowSleep)
                        return false;
                    ++mSleepCount;
                    Sleep(static_cast<uint32_t>(wait));
                    slept = static_cast<uint32_t>(wait);
                }
            }
        }

        if (mLoadingBoost) {
            // Gives the processor to the loading thread for twice the time worked here, less what
            // was already slept, up to 250 ms. After 10 ms of work and 5 ms of sleep it rests
            // another 15 ms.
            const int32_t worked = static_cast<int32_t>(Now() - slept - start);
            const int32_t yield = std::min<int32_t>(worked * 2 - static_cast<int32_t>(slept), 250);
            if (yield >= 0) {
                if (!allowSleep)
                    return false;
                Sleep(static_cast<uint32_t>(yield));
            }
        }
    } else {
        // Stopped: the next step pumps messages again, after a frame's rest.
        mStepState = 3;
        if (allowSleep)
            Sleep(static_cast<uint32_t>(mFrameTimeMs));
    }

    ProcessSafeDeleteList();
    return true;
}

void AppBase::AccumulateTime()
{
    const uint32_t now = Now();
    // Zero means that the clock has not been started. The first call sets the starting point and
    // adds no time.
    if (mLastTime == 0) {
        mLastTime = now;
        return;
    }
    const uint32_t elapsed = now - mLastTime;
    mTimeAccumulator = std::min(mTimeAccumulator + elapsed, kMaxTimeAccumulator);
    mLastTime = now;
    if (mNoCatchUpMs > 0)
        mNoCatchUpMs = std::max<int32_t>(mNoCatchUpMs - static_cast<int32_t>(elapsed), 0);
}

// Forgets the time owed. It is called after stretches that must not be caught up: a pause, a press
// on the window frame, and each pass of the fast-forward.
void AppBase::RestartLoopClock()
{
    mTimeAccumulator = 0.0;
    mLastTime = Now();
}

// The gate before an update. False leaves mUpdateCount untouched, which callers use to see that a
// demo message has to be played first.
bool AppBase::TryUpdate()
{
    if (mScreenSaverRunning)
        return false;
    if (mPlaying) {
        // Loading ends where it ended in the recording, and a due message is played first.
        if (mLoadingThreadDone && !mLoadingFinished && mDemoLoadingComplete) {
            mLoadingFinished = true;
            mLoadingBoost = false;
            LoadingFinished();
        }
        // During a replay updates stop while the loading state differs from the recorded one, in
        // either direction, so LoadingFinished falls at the same update count as in the recording.
        if (mLoadingFinished != mDemoLoadingComplete || DemoMessageDue())
            return false;
    } else if (mLoadingThreadDone && !mLoadingFinished) {
        // The flag goes up before LoadingFinished is called, so an update reached from inside that
        // call does not announce the end a second time.
        mLoadingFinished = true;
        mLoadingBoost = false;
        LoadingFinished();
        RecordLoadingComplete();
    }
    UpdateOnce();
    return true;
}

void AppBase::UpdateOnce()
{
    // The count rises even while the window is minimized and the widgets stand still, since demo
    // markers and jump targets are measured in it.
    ++mUpdateCount;
    if (!mMinimized && mWidgetManager != nullptr && mWidgetManager->UpdateFrame())
        ++mChangedUpdateCount;
    if (mMusicInterface != nullptr)
        mMusicInterface->Update();
    CleanSharedImages();
}

void AppBase::UpdateFraction(float fraction)
{
    if (mVSyncUpdates && !mMinimized && mWidgetManager != nullptr)
        mWidgetManager->UpdateFrameFraction(fraction);
}

// Returns true when a frame was handed to Redraw. A skipped draw sets mLastDrawSkipped, which
// suspends refresh pacing, and each way out clears mUpdatedSinceDraw so that the loop does not
// retry the same draw at once.
bool AppBase::DrawChanged()
{
    // With the display lost no widget is drawn. Redraw is still called, because its failure path
    // starts the recovery.
    if (mScreenModes.DisplayLost()) {
        Redraw(nullptr);
        mUpdatedSinceDraw = false;
        mLastDrawSkipped = true;
        return false;
    }

    const uint32_t drawStart = Now();
    if (drawStart - mLastWatchTime > 1000) {
        mLastWatchTime = drawStart;
        if (!mIsScreenSaver && mWindowIsWindowed)
            ScreenSaverWatch(drawStart);
    }
    if (mScreenSaverRunning) {
        mLastDrawSkipped = true;
        mUpdatedSinceDraw = false;
        return false;
    }

    if (mShowOverlay) {
        if (mOverlayMode == 0)
            DrawFPSOverlay();
        else if (mWidgetManager != nullptr)
            DrawMouseOverlay(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY);
        if (mPlaying)
            DrawDemoTimeOverlay();
    }

    // Redraw returns at once while this is set, so a paint message arriving during the drawing
    // cannot show a half-finished frame.
    mDrawing = true;
    const bool changed = mWidgetManager != nullptr && mWidgetManager->mImage != nullptr && mWidgetManager->DrawScreen();
    mDrawing = false;

    const uint32_t now = Now();
    // An unchanged picture is still presented once a second, or when the custom cursor has
    // changed. The signed difference against mNextDrawTime stays right when the clock wraps.
    const bool due = changed || now - mLastDrawTime >= 1000 || mCustomCursorDrawn;
    if (!due || static_cast<int32_t>(now - mNextDrawTime.load()) < 0) {
        mLastDrawSkipped = true;
        mUpdatedSinceDraw = false;
        return false;
    }

    ++mDrawCount;
    mLastDrawSkipped = false;
    const int32_t drawTime = static_cast<int32_t>(Now() - drawStart);
    mFPSTime += drawTime;
    mTotalDrawTime += drawTime;
    ++mFPSFrames;

    if (mWaitForVSync && mWindowIsWindowed && mSoftVSyncWindowed && mDDInterface != nullptr) {
        const uint32_t period = mDDInterface->mMillisecondsPerFrame.load();
        // Sleeps out the rest of the refresh period: 10 ms after the last presentation with a 16
        // ms period leaves 6 ms.
        const uint32_t since = Now() - mLastDrawTime;
        if (since < period)
            Sleep(period - since);
    }

    if (mShowOverlay)
        DrawOverlays();

    const uint32_t presentStart = Now();
    mLastDrawTime = presentStart;
    Redraw(nullptr);
    // Takes in the time that the presentation waited. With refresh pacing this is the loop's only
    // source of elapsed time.
    AccumulateTime();
    mScreenBltTime = static_cast<int32_t>(Now() - presentStart);

    const uint32_t end = Now();
    if (mLoadingThreadStarted && !mLoadingThreadDone) {
        // During loading, draws are spaced out to leave time for the loading thread. A draw of 5
        // ms counts as 15 and pushes the next one 50 ms on; one of 40 ms pushes it 75. If that
        // moment has already passed, the present time is used instead.
        const uint32_t spent = std::max<uint32_t>(end - drawStart, 15) + 35;
        uint32_t next = mNextDrawTime.load() + spent;
        if (static_cast<int32_t>(next - end) < 0)
            next = end;
        mNextDrawTime = next;
    } else {
        mNextDrawTime = end;
    }

    mUpdatedSinceDraw = false;
    mCustomCursorDrawn = false;
    return true;
}

// A refused presentation leads to the recovery of the display; a successful one is then copied to
// the window.
void AppBase::Redraw(const Rect* dirtyRect)
{
    if (mDrawing || mShutdown || mScreenSaverRunning || mDDInterface == nullptr)
        return;
    if (mDDInterface->Redraw(dirtyRect)) {
        mScreenModes.PresentSucceeded();
        ++mRedrawCount;
        PresentToWindow();
        return;
    }
    mScreenModes.RecoverLostDisplay();
}

void AppBase::PresentToWindow()
{
    if (!mPresentation || mDDInterface == nullptr)
        return;
    // The cursor thread draws on the primary under the display's lock; holding it here keeps the
    // cursor's blit from being refused while the primary is read for the window.
    CriticalSectionLock displayLock(mDDInterface->mCritSect);
    // In full screen the origin stays 0,0. In a window the presentation rectangle is shifted by
    // the client area's place on the desktop, since the source is the primary surface.
    int originX = 0, originY = 0;
    if (mWindowIsWindowed)
        DisplaySeam::GetClientOrigin(this, mHWnd, originX, originY);
    const Rect& area = mDDInterface->mPresentationRect;
    const platform::dd::DDRect source{
        originX + area.mX, originY + area.mY, originX + area.mX + area.mWidth, originY + area.mY + area.mHeight};
    mPresentation->SetSourceRect(&source);
    // A window reaching past the screen the display knows of is shown from the frame itself.
    if (!mPresentation->Present(true) && mWindowIsWindowed) {
        platform::dd::Surface* frame
            = mDDInterface->mDrawInVideoMemory ? mDDInterface->mSecondarySurface : mDDInterface->mDrawSurface;
        const platform::dd::DDRect whole{0, 0, mDDInterface->mWidth, mDDInterface->mHeight};
        if (frame != nullptr)
            mPresentation->PresentSurface(frame, &whole);
    }
}

// --- Deferred deletion ---

void AppBase::SafeDeleteWidget(Widget* widget) { mSafeDeleteList.emplace_back(mStepDepth, widget); }

void AppBase::ProcessSafeDeleteList()
{
    // The due entries leave the list before any is deleted: a destructor may queue or process more.
    std::vector<Widget*> due;
    for (auto it = mSafeDeleteList.begin(); it != mSafeDeleteList.end();) {
        // A widget queued at depth 1 waits while a nested step runs at depth 2 and becomes due
        // once the depth is back at 1 or less.
        if (it->first >= mStepDepth) {
            due.push_back(it->second);
            it = mSafeDeleteList.erase(it);
        } else {
            ++it;
        }
    }
    for (Widget* widget : due)
        delete widget;
}

// --- Loading thread ---

void AppBase::StartLoadingThread()
{
    if (mLoadingThreadStarted)
        return;
    // Both flags are set before the thread starts, while mLoadingThreadDone is its last act. Code
    // that sees the thread as done can rely on RunLoadingThread having returned.
    mLoadingBoost = true;
    mLoadingThreadStarted = true;
    mLoadingThread = std::thread([this] {
        RunLoadingThread();
        char line[64];
        std::snprintf(line, sizeof(line), "Resource Loading Time: %d\r\n",
            static_cast<int>(platform::GetClock().Ticks() - mTimeLoaded));
        platform::DebugOutput(line);
        mLoadingThreadDone = true;
    });
}

void AppBase::WaitForLoadingThread()
{
    // If no loading thread was started there is nothing to wait for, and the call returns at once.
    while (mLoadingThreadStarted && !mLoadingThreadDone)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (mLoadingThread.joinable())
        mLoadingThread.join();
}

double AppBase::GetLoadingProgress()
{
    if (mLoadingFinished)
        return 1.0;
    const int32_t total = mLoadingTasksTotal;
    // The test for zero also guards the division below. The result is held to 1.0 in case more
    // tasks are done than were counted; 10 of 40 gives 0.25.
    if (!mLoadingThreadStarted || total == 0)
        return 0.0;
    return std::min(1.0, static_cast<double>(mLoadingTasksDone) / total);
}

// --- Cursor thread ---

void AppBase::CursorThreadProc()
{
    while (!mShutdown) {
        WaitForCursorWork();
        // The wait may have ended because of the shutdown, so the flag is read again before the
        // display is touched.
        if (mShutdown)
            break;
        MoveCursorOnce();
    }
    mCursorThreadRunning = false;
}

bool AppBase::CursorAtRest() const
{
    // In a replay the pointer comes from the demo's own fields, not from the window, so the
    // window's last position cannot show that nothing has moved.
    if (mPlaying)
        return false;
    if (!mWindow || mDDInterface == nullptr || mDrawCount.load() == 0)
        return true;
    const intptr_t packed = mWindow->LastMousePosition();
    return platform::GetXLParam(packed) == mDDInterface->mCursorX.load()
        && platform::GetYLParam(packed) == mDDInterface->mCursorY.load();
}

void AppBase::WaitForCursorWork()
{
    std::unique_lock<std::mutex> lock(mCursorWakeMutex);
    // Limits the thread to about a hundred looks a second while the pointer moves, and ends early
    // at shutdown.
    mCursorWake.wait_for(lock, std::chrono::milliseconds(10), [this] { return mShutdown.load(); });
    // A wake-up every 10 ms that finds nothing to do costs a still frame more than its drawing
    // on some systems: at rest the thread waits for the main thread, which looks every step. The
    // flag is up before the look, so that a move after it finds the thread resting and wakes it.
    while (!mShutdown) {
        mCursorResting = true;
        if (!CursorAtRest())
            break;
        // The time limit makes the thread look again after a quarter of a second even if no
        // wake-up comes.
        mCursorWake.wait_for(lock, std::chrono::milliseconds(250));
    }
    mCursorResting = false;
}

void AppBase::WakeCursorThread(bool always)
{
    if (!always && (!mCursorResting.load() || CursorAtRest()))
        return;
    {
        // Taking the mutex and letting it go looks idle but is needed. The cursor thread holds it
        // from its look until it waits, so the notification cannot fall into the gap between the
        // two and be lost.
        std::lock_guard<std::mutex> lock(mCursorWakeMutex);
    }
    mCursorWake.notify_all();
}

void AppBase::MoveCursorOnce()
{
    if (!mWindow || mDDInterface == nullptr || mDrawCount.load() == 0)
        return;
    int x = 0;
    int y = 0;
    if (mPlaying) {
        // The recorded pointer, not the desktop's: the demo's cursor moves as it did.
        x = mDemoMouseX.load();
        y = mDemoMouseY.load();
    } else {
        // The pointer as the window last reported it; the platform window is never called here
        // beyond that atomic read.
        const intptr_t packed = mWindow->LastMousePosition();
        x = platform::GetXLParam(packed);
        y = platform::GetYLParam(packed);
    }
    if (x == mDDInterface->mCursorX.load() && y == mDDInterface->mCursorY.load())
        return;
    const uint32_t now = Now();
    const uint32_t period = mDDInterface->mMillisecondsPerFrame.load();
    // When the next draw is overdue by more than a refresh period and 5 ms, 21 ms for a period of
    // 16, the main thread is busy and the cursor is moved from here. Otherwise the position is
    // left in the next-cursor fields.
    if (static_cast<int32_t>(now - mNextDrawTime.load()) > static_cast<int32_t>(period + 5)) {
        mDDInterface->SetCursorPos(x, y);
    } else {
        mDDInterface->mNextCursorX = x;
        mDDInterface->mNextCursorY = y;
    }
}

} // namespace Engine
