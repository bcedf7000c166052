// The window procedure of the application's windows, its queue of deferred messages and their
// replay into the widget manager, focus and activation, and cursors.
#include "engine/app/AppBase.h"
#include "engine/app/AppBaseCursors.h"
#include "engine/app/WindowProcedure.h"
#include "engine/graphics/DDInterface.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/InstanceNotify.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"
#include "platform/WindowsMessages.h"

#include <cstdio>

namespace Engine {

using namespace platform;

namespace {

// Timer messages with another number are taken from the queue and ignored.
constexpr uint32_t kWindowTimerId = 100;

bool IsQueuedMessage(uint32_t message)
{
    switch (message) {
    case WM_MOVE:
    case WM_SIZE:
    case WM_CLOSE:
    case WM_SYSCOLORCHANGE:
    case WM_DISPLAYCHANGE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_TIMER:
    case WM_MOUSEWHEEL:
    case WM_ACTIVATEAPP:
        return true;
    default:
        // The range runs from mouse movement through the presses, releases and double clicks of
        // the left and right buttons to the middle button's release. The middle double click has
        // the next number and is not queued.
        return message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP;
    }
}

intptr_t DefaultProcessing(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    return DefaultWindowProcedure(window, message, wparam, lparam);
}

} // namespace

intptr_t AppBase::WindowProc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    auto* app = static_cast<AppBase*>(GetWindowUserData(window));
    // Windows sends messages while a window is still being created, before its user data points to
    // the application.
    if (app == nullptr)
        return DefaultProcessing(window, message, wparam, lparam);
    return app->HandleWindowMessage(window, message, wparam, lparam);
}

// Sorts messages into those answered on the spot and those copied to mDeferredMessages.
// HandleDeferredMessages replays the queue from the loop, so widgets receive input between updates
// and not in the middle of one. The order of the tests matters: a key swallowed early is neither
// queued nor recorded.
intptr_t AppBase::HandleWindowMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    if (mIsScreenSaver) {
        intptr_t result = 0;
        if (ScreenSaverFilter(message, static_cast<uint32_t>(wparam), static_cast<int32_t>(lparam), result))
            return result;
    }

    switch (message) {
    case WM_DESTROY: {
        char line[64];
        std::snprintf(
            line, sizeof(line), "DESTROYED HWND: %d\r\n", static_cast<int>(reinterpret_cast<uintptr_t>(window)));
        DebugOutput(line);
        return DefaultProcessing(window, message, wparam, lparam);
    }
    case WM_ENABLE:
        mWindowDisabled = (wparam == 0);
        return 0;
    case WM_PAINT:
        if (mInitDone && !mAppHidden) {
            if (mInMainLoop)
                Redraw(nullptr);
            return 0;
        }
        return DefaultProcessing(window, message, wparam, lparam);
    case WM_QUERYOPEN:
        // Zero refuses to restore the minimized window while it is disabled.
        if (!IsWindowEnabled())
            return 0;
        return DefaultProcessing(window, message, wparam, lparam);
    case WM_ENDSESSION:
        Shutdown();
        return 0;
    case WM_SETCURSOR:
        if (!mAppHidden)
            ApplyCursor();
        // A nonzero answer ends the handling; default processing would otherwise put the window
        // class's cursor back.
        return 1;
    case WM_ERASEBKGND:
        // Claims that the background is erased, so Windows does not paint over the picture before
        // the next frame.
        return 1;
    case WM_NCLBUTTONDOWN: {
        // Default processing can stay in Windows' own loop for as long as the user drags or
        // resizes the window. Restarting the clock afterwards keeps that time from being caught
        // up.
        const intptr_t result = DefaultProcessing(window, message, wparam, lparam);
        RestartLoopClock();
        return result;
    }
    case WM_SYSCHAR:
        if (IsAltKeyUsed(static_cast<uint32_t>(wparam)))
            return 0;
        return DefaultProcessing(window, message, wparam, lparam);
    case WM_SYSCOMMAND: {
        // Windows uses the low four bits of the command for itself, so they are masked off before
        // comparing.
        const uintptr_t command = wparam & 0xFFF0;
        if (command == SC_MONITORPOWER) {
            // ScreenSaverFilter uses this time to disregard messages that closely follow a monitor
            // power request.
            mLastMonitorPowerTime = GetClock().Ticks();
            if (mAllowMonitorPowerSave && mLoadingFinished)
                return DefaultProcessing(window, message, wparam, lparam);
            return 0;
        }
        if (command == SC_SCREENSAVE) {
            // The system screen saver may start only once loading has finished and while the
            // program runs in a window; otherwise the request is swallowed.
            if (mLoadingFinished && mWindowIsWindowed)
                return DefaultProcessing(window, message, wparam, lparam);
            return 0;
        }
        return DefaultProcessing(window, message, wparam, lparam);
    }
    default:
        break;
    }

    // The number of this message is known only at run time, so it cannot be a case of the switch
    // above.
    if (mNotifyMessage != 0 && message == mNotifyMessage && window == mHWnd) {
        RestoreWindow(static_cast<uint32_t>(wparam), static_cast<int32_t>(lparam));
        return 0;
    }

    if (!IsQueuedMessage(message))
        return DefaultProcessing(window, message, wparam, lparam);

    // Activation is noted on arrival, while the focus change that follows from it waits for the
    // queued message. In a replay the desktop's activation is ignored.
    if (message == WM_ACTIVATEAPP && !mPlaying && window == mHWnd)
        mActive = (wparam != 0);

    // While a popup is up these messages go to Windows and are not queued, so the widgets do not
    // react to them.
    if (mPopupActive)
        return DefaultProcessing(window, message, wparam, lparam);

    // 1. Key state, and the chance to swallow a key before it is queued.
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_KEYUP || message == WM_SYSKEYUP) {
        // Ctrl and Alt are tracked on arrival, ahead of the queue, so PreviewKeyDown sees them as
        // they are now and not as the last replayed message left them.
        const bool down = (message == WM_KEYDOWN || message == WM_SYSKEYDOWN);
        if (wparam == platform::VK_CONTROL)
            mCtrlDown = down;
        if (wparam == platform::VK_MENU)
            mAltDown = down;
        if (down && PreviewKeyDown(static_cast<int>(wparam), mCtrlDown, mAltDown))
            return 0;
    }

    // 2. While a demo plays, its player takes the keyboard (still queued afterwards).
    if (mPlaying && message == WM_KEYDOWN)
        DebugKeyDown(static_cast<int>(wparam));
    if (mPlaying && message == WM_CHAR)
        DemoPlayerKey(static_cast<uint32_t>(wparam));

    // 3. Queue, dropping what would only repeat or follow a close.
    DeferredMessage msg;
    msg.mHWnd = window;
    msg.mMessage = message;
    msg.mWParam = static_cast<uint32_t>(wparam);
    msg.mLParam = static_cast<int32_t>(lparam);
    mDeferredMessages.Queue(msg);

    // 4. What Windows is told.
    if (message == WM_SIZE)
        mWindowMinimized = (wparam == SIZE_MINIMIZED);
    // F4 is let through so that default processing can turn Alt+F4 into a close. Other Alt keys
    // stop here and do not reach the system's menu handling.
    if (message == WM_SYSKEYDOWN && wparam != 0x73 /* F4 */)
        return 0;
    // Default processing would destroy the window at once. The actual shutdown happens when the
    // queued message is replayed.
    if (message == WM_CLOSE) {
        CloseRequested();
        return 0;
    }
    return DefaultProcessing(window, message, wparam, lparam);
}

// Replays queued messages into the widgets, one or all according to the argument, and returns
// whether some are left.
bool AppBase::HandleDeferredMessages(bool oneMessage)
{
    DeferredMessage msg;
    while (mDeferredMessages.Take(msg)) {

        // Recording comes before the handling, so whatever the handling itself writes to the demo
        // follows the message that caused it.
        if (mRecording && !mShutdown)
            RecordDeferredMessage(msg);
        if (mPlaying && msg.mMessage == WM_CLOSE && (msg.mHWnd == mHWnd || msg.mHWnd == mInvisHWnd)) {
            // The one message of the desktop a replay still obeys: the program can be closed.
            mDemoClosed = true;
            Shutdown();
        }
        // During a replay live messages are still taken off the queue but dropped here. Otherwise
        // they would keep RunStep in state 0 and hold up the updates.
        if (!mPlaying) {
            const uint32_t message = msg.mMessage;
            switch (message) {
            case WM_MOVE:
                // The preferred place is that of the frame, so the borders are subtracted: a
                // client area at x = 108 with a left border of 8 is kept as 100. A minimized
                // window has no useful position and is skipped.
                if (msg.mHWnd == mHWnd && mWindowIsWindowed && mWindow && !mWindow->IsMinimized()) {
                    const WindowPoint pos = mWindow->Position();
                    const FrameInsets frame = mWindow->Borders();
                    mPreferredX = pos.x - frame.left;
                    mPreferredY = pos.y - frame.top;
                }
                break;
            case WM_SIZE: {
                const bool minimized = (msg.mWParam == SIZE_MINIMIZED);
                // Acts only when the minimized state changes, so repeated size messages neither
                // mute nor unmute again.
                if (msg.mHWnd == mHWnd && !mShutdown && minimized != mMinimized) {
                    mMinimized = minimized;
                    if (minimized) {
                        if (mMuteOnFocusLoss)
                            Mute(true);
                    } else {
                        if (mMuteOnFocusLoss)
                            Unmute(true);
                        if (mWidgetManager != nullptr)
                            mWidgetManager->MarkAllDirty();
                    }
                }
                // Has to follow the change of mMinimized, from which the focus is worked out.
                RecomputeFocus();
                // Maximizing is taken as a wish for full screen; the argument says whether the new
                // mode is windowed.
                if (msg.mWParam == SIZE_MAXIMIZED)
                    SwitchScreenMode(false);
                break;
            }
            case WM_SYSCOLORCHANGE:
            case WM_DISPLAYCHANGE:
                if (mWidgetManager != nullptr) {
                    mWidgetManager->SystemColoursChangedTree();
                    mWidgetManager->MarkAllDirty();
                }
                break;
            case WM_ACTIVATEAPP:
                if (msg.mHWnd == mHWnd && !mAppHidden && !mShutdown) {
                    RecomputeFocus();
                    if (mActive && !mWindowIsWindowed && mWidgetManager != nullptr)
                        mWidgetManager->MarkAllDirty();
                    // Losing activation while a link is being opened is taken as a sign that
                    // another program came forward to show it.
                    if (mURLPending && !mActive)
                        URLOpenSucceeded(mLastURL);
                }
                break;
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN: {
                // The input time is taken from the last timer tick and not from the clock, so it
                // is only as fine as the timer.
                mLastInputTime = mLastTimerTick;
                const int key = static_cast<int>(msg.mWParam);
                // Alt+Enter switches between window and full screen unless one of them is forced.
                // The key state is cleared afterwards so that Alt does not stay held if its
                // release goes elsewhere during the switch.
                if (message == WM_SYSKEYDOWN && key == platform::VK_RETURN && !mForceFullScreen && !mForceWindowed) {
                    SwitchScreenMode(!mIsWindowed);
                    ClearKeyState();
                    break;
                }
                // Ctrl+Alt+D toggles the debug keys. The press then runs on into the test below,
                // so the D that enables them is itself offered to DebugKeyDown.
                if (key == 'D' && mWidgetManager != nullptr && mWidgetManager->IsKeyDown(platform::VK_CONTROL)
                    && mWidgetManager->IsKeyDown(platform::VK_MENU)) {
                    // No confirming system sound exists here to play with the toggle.
                    mDebugKeysEnabled = !mDebugKeysEnabled;
                }
                if (mDebugKeysEnabled && DebugKeyDown(key))
                    break;
                if (mWidgetManager != nullptr)
                    mWidgetManager->KeyDown(key);
                break;
            }
            case WM_KEYUP:
            case WM_SYSKEYUP:
                mLastInputTime = mLastTimerTick;
                if (mWidgetManager != nullptr)
                    mWidgetManager->KeyUp(static_cast<int>(msg.mWParam));
                break;
            case WM_CHAR:
                mLastInputTime = mLastTimerTick;
                if (mWidgetManager != nullptr)
                    mWidgetManager->KeyChar(static_cast<wchar_t>(msg.mWParam));
                break;
            case WM_TIMER:
                if (msg.mWParam == kWindowTimerId && mInMainLoop && !mAppHidden)
                    HandleWindowTimer();
                break;
            case WM_MOUSEWHEEL:
                // Whole notches are passed on: a delta of 240 gives 2, -120 gives -1, and less
                // than 120 in either direction gives 0.
                if (mWidgetManager != nullptr)
                    mWidgetManager->MouseWheel(
                        static_cast<signed char>(GetWheelDeltaWParam(msg.mWParam) / WHEEL_DELTA));
                break;
            case WM_CLOSE:
                if (msg.mHWnd == mHWnd || msg.mHWnd == mInvisHWnd) {
                    mDemoClosed = true;
                    Shutdown();
                }
                break;
            default:
                if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP)
                    HandleMouseMessage(msg);
                break;
            }
        }
        if (oneMessage)
            break;
    }
    return !mDeferredMessages.empty();
}

void AppBase::HandleMouseMessage(const DeferredMessage& msg)
{
    if (mAppHidden || mWidgetManager == nullptr)
        return;
    int x = GetXLParam(msg.mLParam);
    int y = GetYLParam(msg.mLParam);
    mWidgetManager->MapMousePoint(x, y);
    mLastInputTime = mLastTimerTick;
    // The move goes first for button messages too, so the widget under the pointer is up to date
    // before a press or release reaches it.
    mWidgetManager->MouseMove(x, y);
    // The first mouse message shows that the pointer has entered, usually sooner than the window
    // timer would. The demo gets the same number 7 that HandleWindowTimer writes for an entry.
    if (!mMouseInWindow) {
        if (mRecording && !mShutdown)
            WriteDemoMessage(false, 7);
        mMouseInWindow = true;
        ApplyCursor();
    }
    // On a release these flags no longer include the released button. Capture is therefore given
    // up only when the last button goes up, and a drag with two buttons is not cut short.
    const uint32_t held = msg.mWParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
    auto capture = [this](bool on) {
        if (mWindow)
            mWindow->SetCapture(on);
    };
    switch (msg.mMessage) {
    case WM_LBUTTONDOWN:
        capture(true);
        // The last argument tells the buttons apart: 1 and 2 are a single and a double click on
        // the left, -1 and -2 the same on the right, and 3 is the middle button.
        mWidgetManager->MouseDown(x, y, 1);
        break;
    case WM_LBUTTONDBLCLK:
        capture(true);
        mWidgetManager->MouseDown(x, y, 2);
        break;
    case WM_RBUTTONDOWN:
        capture(true);
        mWidgetManager->MouseDown(x, y, -1);
        break;
    case WM_RBUTTONDBLCLK:
        capture(true);
        mWidgetManager->MouseDown(x, y, -2);
        break;
    case WM_MBUTTONDOWN:
        capture(true);
        mWidgetManager->MouseDown(x, y, 3);
        break;
    case WM_LBUTTONUP:
        if (held == 0)
            capture(false);
        mWidgetManager->MouseUp(x, y, 1);
        break;
    case WM_RBUTTONUP:
        if (held == 0)
            capture(false);
        mWidgetManager->MouseUp(x, y, -1);
        break;
    case WM_MBUTTONUP:
        if (held == 0)
            capture(false);
        mWidgetManager->MouseUp(x, y, 3);
        break;
    default:
        break;
    }
}

// Runs from the replay of the window timer's message. It checks for a second start of the program,
// for the outcome of opening a link, and for the pointer entering or leaving the window.
void AppBase::HandleWindowTimer()
{
    const uint32_t now = GetClock().Ticks();
    // A gap of more than half a second means that the program was held up. The link check below
    // then waits for five seconds of steady ticks, so the stall is not mistaken for an answer.
    if (now - mLastTimerTick > 500)
        mTimerGapStart = now;
    mLastTimerTick = now;

    // A second start asked for the window: it comes as the registered message to the window.
    if (mInstanceNotifier && mInstanceNotifier->TakeNotification() && mWindow && mNotifyMessage != 0)
        mWindow->PostMessage(mNotifyMessage, 0, 0);

    if (mURLPending && now - mTimerGapStart > 5000) {
        // After eight seconds without activation the link counts as opened, since something else
        // is in front. If the program is still active after twelve, the opening counts as failed.
        if (now - mURLOpenTime > 8000 && !mActive)
            URLOpenSucceeded(mLastURL);
        else if (now - mURLOpenTime > 12000 && mActive)
            URLOpenFailed(mLastURL);
    }

    if (!mWindow || mDDInterface == nullptr)
        return;
    const WindowPoint cursor = mWindow->CursorPosition();
    // Leaving the window brings no mouse message, so the position is polled here. It must lie
    // within the display area as well as over the window.
    const bool inside = mWindow->IsMouseOver() && cursor.x >= 0 && cursor.y >= 0
        && cursor.x < mDDInterface->mDisplayWidth && cursor.y < mDDInterface->mDisplayHeight;
    if (inside == mMouseInWindow)
        return;
    // The demo number 7 stands for entering the window and 8 for leaving it.
    if (mRecording && !mShutdown)
        WriteDemoMessage(false, inside ? 7 : 8);
    if (inside) {
        mMouseInWindow = true;
        ApplyCursor();
    } else {
        int x = cursor.x;
        int y = cursor.y;
        if (mWidgetManager != nullptr) {
            mWidgetManager->MapMousePoint(x, y);
            mWidgetManager->MouseExit(x, y);
        }
        mMouseInWindow = false;
        ApplyCursor();
    }
}

// Focus needs both activation and a window that is not minimized. The early return makes the calls
// below run once per change, however often activation and size messages come in.
void AppBase::RecomputeFocus()
{
    const bool focus = mActive && !mMinimized;
    if (focus == mHasFocus)
        return;
    mHasFocus = focus;
    if (focus) {
        if (mMuteOnFocusLoss)
            Unmute(true);
        if (mWidgetManager != nullptr)
            mWidgetManager->GotFocus();
        FocusGained();
    } else {
        if (mMuteOnFocusLoss)
            Mute(true);
        if (mWidgetManager != nullptr)
            mWidgetManager->LostFocus();
        FocusLost();
        // Capture and held buttons are let go because their releases may now go to another window,
        // which would leave a widget pressed.
        if (mWindow)
            mWindow->SetCapture(false);
        if (mWidgetManager != nullptr)
            mWidgetManager->ReleaseHeldButtons();
    }
}

// Clears the widget manager's key table together with the two flags kept by the window procedure,
// so both agree that nothing is held.
void AppBase::ClearKeyState()
{
    if (mWidgetManager != nullptr) {
        for (bool& down : mWidgetManager->mKeyDown)
            down = false;
    }
    mCtrlDown = false;
    mAltDown = false;
}

// --- Cursors ---

namespace {

// Translates cursor numbers to system shapes. Numbers 2 and 5 share one shape, 11 and 12 hide the
// cursor, and 0 or an unknown number gives the arrow.
SystemCursor StockCursor(int number)
{
    switch (number) {
    case 1:
        return SystemCursor::Hand;
    case 2:
        return SystemCursor::SizeAll;
    case 3:
        return SystemCursor::IBeam;
    case 4:
        return SystemCursor::No;
    case 5:
        return SystemCursor::SizeAll;
    case 6:
        return SystemCursor::SizeNESW;
    case 7:
        return SystemCursor::SizeNS;
    case 8:
        return SystemCursor::SizeNWSE;
    case 9:
        return SystemCursor::SizeWE;
    case 10:
        return SystemCursor::Wait;
    case 11:
    case 12:
        return SystemCursor::Hidden;
    default:
        return SystemCursor::Arrow;
    }
}

} // namespace

// Chooses between the cursor drawn by the display and the window's system cursor, and sets both
// each time so that an earlier choice does not linger. Without a display or a window it does
// nothing; the chosen number stays in mCursorNum for the next call.
void AppBase::ApplyCursor()
{
    if (mDDInterface == nullptr || !mWindow)
        return;
    if (mAppHidden || !mMouseInWindow) {
        mWindow->SetCursor(SystemCursor::Arrow);
        // A true result means that the drawn picture needs a refresh. The flag makes DrawChanged
        // present a frame even if no widget has changed.
        if (mDDInterface->SetCursorImage(nullptr))
            mCustomCursorDrawn = true;
        return;
    }
    // The range is tested before the array is read; a number outside it has no image and goes on
    // to the system cursors.
    Image* image = (mCursorNum >= 0 && mCursorNum < kNumCursors) ? mCursorImages[mCursorNum] : nullptr;
    if (image != nullptr && (mPlaying || mCustomCursorsEnabled || mCursorNum == 12)) {
        if (mDDInterface->SetCursorImage(image))
            mCustomCursorDrawn = true;
        // The image stands in for the system cursor, which is hidden. In a replay it is shown as
        // the "no" sign instead, because the drawn cursor follows the recording and not the user's
        // hand.
        mWindow->SetCursor(mPlaying ? SystemCursor::No : SystemCursor::Hidden);
        return;
    }
    // An override replaces every number; the hand and the drag cursor are the program's own.
    const int number = mCursorOverride >= 0 ? mCursorOverride : mCursorNum;
    bool shown = false;
    if (number == 1 || number == 2) {
        const BitmapCursor& bitmap = number == 1 ? GetHandCursor() : GetDragCursor();
        shown = mWindow->SetColorCursor(bitmap.mImage, bitmap.mHotX, bitmap.mHotY);
    }
    // Falls back to the stock shape, both for other numbers and when the window could not show the
    // coloured bitmap.
    if (!shown)
        mWindow->SetCursor(StockCursor(number));
    if (mDDInterface->SetCursorImage(nullptr))
        mCustomCursorDrawn = true;
}

void AppBase::SetCursor(int cursorNum)
{
    mCursorNum = cursorNum;
    ApplyCursor();
}

void AppBase::EnableCustomCursors(bool on)
{
    mCustomCursorsEnabled = on;
    ApplyCursor();
}

// --- Screen-saver mode and the watch of the system screen saver ---

bool AppBase::ScreenSaverFilter(uint32_t message, uint32_t wparam, int32_t lparam, intptr_t& result)
{
    // Once the close has been posted everything passes through, or the filter would catch its own
    // WM_CLOSE. True from this method means that the message is used up and result is the answer;
    // false lets normal handling go on.
    if (mSaverClosing)
        return false;
    if (mSaverFirstCreate) {
        // The first message stands in for the window's creation: the pointer's start position.
        mSaverFirstCreate = false;
        if (mWindow) {
            const WindowPoint pos = mWindow->CursorPosition();
            mSaverMouseX = pos.x;
            mSaverMouseY = pos.y;
        }
    }
    bool close = false;
    switch (message) {
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        // A zero parameter means that the window is being deactivated, which ends the saver;
        // gaining activation does not.
        close = (wparam == 0);
        break;
    case WM_CLOSE:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        close = true;
        break;
    case WM_SYSCOMMAND: {
        const uint32_t command = wparam & 0xFFF0;
        if (command == SC_CLOSE || command == SC_NEXTWINDOW || command == SC_PREVWINDOW || command == SC_SCREENSAVE) {
            result = 0;
            return true;
        }
        return false;
    }
    case WM_MOUSEMOVE: {
        const int x = GetXLParam(lparam);
        const int y = GetYLParam(lparam);
        // Windows can report a mouse move although the pointer has stayed in place, so equal
        // coordinates do not count.
        if (x == mSaverMouseX && y == mSaverMouseY)
            return false;
        mSaverMouseX = x;
        mSaverMouseY = y;
        // The first three real moves are swallowed, so a slight knock does not end the saver; the
        // fourth closes it.
        if (++mSaverMoveCount <= 3) {
            result = 0;
            return true;
        }
        close = true;
        break;
    }
    default:
        return false;
    }
    if (!close || !mWindow)
        return false;
    // Input right after a monitor power request is the monitor waking, not the user.
    const bool soft = message == WM_CLOSE || message == WM_ACTIVATE || message == WM_ACTIVATEAPP
        || message == WM_NCACTIVATE || message == WM_MOUSEMOVE;
    // Key and button presses close the saver at any time. The softer signs are ignored for a
    // second after a monitor power request; zero means that there has been none.
    if (soft && mLastMonitorPowerTime != 0 && GetClock().Ticks() - mLastMonitorPowerTime < 1000)
        return false;
    // No password check exists here.
    mSaverClosing = true;
    // The close is posted, not carried out here, so it comes back through HandleWindowMessage and
    // the queue like one from the user. The message that caused it also goes on to normal
    // handling.
    mWindow->PostMessage(WM_CLOSE, 0, 0);
    return false;
}

void AppBase::ScreenSaverWatch(uint32_t)
{
    // No system screen saver is known to the program here: it is never found running.
    mScreenSaverRunning = false;
}

} // namespace Engine
