/*
 * Carries out mode changes and display recovery on fields that belong to the application.
 * SwitchScreenMode makes a new main window when the window mode changes, while Set3DAcceleration
 * can re-initialise the display in place. Start-up and recovery answer a refused mode by forcing
 * the other window mode or by dropping to 2-D. A lost display stays marked until PresentSucceeded,
 * whatever ReinitDisplay returned.
 */
#include "engine/app/ScreenModeSwitcher.h"

#include "engine/app/AppBase.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/sound/DSoundManager.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/Window.h"

namespace Engine {

void ScreenModeSwitcher::SwitchScreenMode(bool wantWindowed, bool want3D, bool force)
{
    if (mApp.mForceFullScreen)
        wantWindowed = false;
    // Without force, an unchanged window mode keeps the window, and only the 3-D setting can
    // change.
    if (wantWindowed == mApp.mIsWindowed && !force) {
        Set3DAcceleration(want3D, true);
        return;
    }
    // Only the flags are set here, without re-initialising, because CreateMainWindow follows.
    Set3DAcceleration(want3D, false);
    mApp.mIsWindowed = wantWindowed;
    mApp.CreateMainWindow();
    if (platform::Window* window = mApp.GetWindow()) {
        if (mApp.mURLPending) {
            window->Show(platform::ShowCommand::ShowNoActivate);
        } else {
            window->Show(platform::ShowCommand::Show);
            window->BringToFront();
        }
    }
    // Must come after CreateMainWindow, so that the sound manager gets the handle and mode of the
    // current window.
    if (mApp.mSoundManager != nullptr)
        mApp.mSoundManager->SetCooperativeWindow(mApp.mHWnd, mApp.mIsWindowed);
}

void ScreenModeSwitcher::Set3DAcceleration(bool on, bool reinit)
{
    DDInterface* display = mApp.mDDInterface.get();
    // An equal setting returns here even with reinit true, so this call cannot restart a display
    // already in the wanted mode.
    if (display == nullptr || display->mIs3D == on)
        return;
    mApp.m3DChanged = true;
    display->mIs3D = on;
    if (!reinit)
        return;
    const int result = mApp.ReinitDisplay();
    if (result != RESULT_OK) {
        if (on) {
            // Recurses once at most: mIs3D is now true, so the call with false passes the check
            // above, and a second failure goes to FailedDisplay.
            Set3DAcceleration(false, true);
            return;
        }
        mApp.FailedDisplay(result);
        return;
    }
    AdoptScreenImage();
}

void ScreenModeSwitcher::HandleStartFailure(int result)
{
    if (mApp.mWindowIsWindowed && result == RESULT_INVALID_COLORDEPTH) {
        if (mApp.mForceWindowed) {
            mApp.ShowErrorW(
                mApp.GetLocalizedString("PLEASE_SET_COLOR_DEPTH", L"Please set your desktop color depth to 16 bit."));
            mApp.FatalExit(1);
        }
        mApp.mForceFullScreen = true;
        mApp.SwitchScreenMode(false);
        return;
    }
    if (!mApp.mWindowIsWindowed && (result == RESULT_EXCLUSIVE_FAIL || result == RESULT_DISPCHANGE_FAIL)) {
        mApp.mForceWindowed = true;
        mApp.SwitchScreenMode(true);
        return;
    }
    if (result == RESULT_3D_FAIL || mApp.mDDInterface->mIs3D) {
        Set3DAcceleration(false, true);
        return;
    }
    mApp.FailedDisplay(result);
}

void ScreenModeSwitcher::PresentSucceeded()
{
    if (mDisplayLost) {
        mDisplayLost = false;
        // With the time back at 0, the next loss need not wait for the last attempt's interval.
        mDisplayRetryTime = 0;
    }
}

void ScreenModeSwitcher::RecoverLostDisplay()
{
    mDisplayLost = true;
    const uint32_t ticks = platform::GetClock().Ticks();
    // An active application retries on each call, an inactive one only when windowed and after
    // more than 1000 ticks. The unsigned difference survives a wrap of the counter: from
    // 0xFFFFFF00 to 0x400 it is 1280.
    const bool mayRetry = mApp.mActive || (ticks - mDisplayRetryTime > 1000 && mApp.mWindowIsWindowed);
    if (!mayRetry || mApp.mMinimized)
        return;
    mDisplayRetryTime = ticks;
    if (mApp.mWidgetManager != nullptr)
        mApp.mWidgetManager->mImage = nullptr;

    int areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
    mApp.GetWorkArea(areaX, areaY, areaWidth, areaHeight);
    // A window as large as the work area in either direction goes full screen: 800x600 on a work
    // area of 1024x600 does, since 600 >= 600.
    if (mApp.mIsWindowed && (mApp.mWidth >= areaWidth || mApp.mHeight >= areaHeight)) {
        if (!mApp.mForceWindowed) {
            mApp.mForceFullScreen = true;
            mApp.SwitchScreenMode(false);
        } else {
            mApp.ShowErrorW(
                mApp.GetLocalizedString("PLEASE_SET_COLOR_DEPTH", L"Please set your desktop color depth to 16 bit."));
            mApp.Shutdown();
        }
        return;
    }

    const int result = mApp.ReinitDisplay();
    if (result == RESULT_INVALID_COLORDEPTH && mApp.mWindowIsWindowed) {
        if (mApp.mActive) {
            mApp.SwitchScreenMode(false);
            mApp.mForceFullScreen = true;
        }
    } else if (result == RESULT_3D_FAIL) {
        Set3DAcceleration(false, true);
    } else if (result == RESULT_OK) {
        AdoptScreenImage();
    }
}

void ScreenModeSwitcher::AdoptScreenImage()
{
    mApp.ReapplyImageModes();
    if (mApp.mWidgetManager != nullptr) {
        mApp.mWidgetManager->mImage = mApp.mDDInterface->GetScreenImage();
        mApp.mWidgetManager->MarkAllDirty();
    }
}

} // namespace Engine
