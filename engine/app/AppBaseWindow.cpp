// The main window and the display on it: creation in windowed or full-screen form, display
// (re)initialisation and its fall-backs, screen-mode and 3-D switching, and the single-instance rule.
#include "engine/app/AppBase.h"
#include "engine/app/MessageBoxFlags.h"
#include "engine/app/WindowPlacement.h"
#include "engine/app/WindowProcedure.h"
#include "engine/graphics/D3DTester.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/DDInterfaceSeam.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/Backend.h"
#include "platform/CodePage.h"
#include "platform/DirectDrawEnvironment.h"
#include "platform/DirectDrawPresentation.h"
#include "platform/InstanceNotify.h"
#include "platform/Presenter.h"
#include "platform/Window.h"

namespace Engine {

void AppBase::GetWorkArea(int& x, int& y, int& width, int& height)
{
    const platform::DesktopInfo desktop = platform::GetBackend().Desktop();
    x = desktop.workArea.x;
    y = desktop.workArea.y;
    width = desktop.workArea.width;
    height = desktop.workArea.height;
}

// Makes the platform window on the first call and reshapes it on later ones, then sets up the
// display. The window's form and mWindowIsWindowed must be settled before ReinitDisplay, which
// hands both the window and the flag to the display interface.
void AppBase::CreateMainWindow()
{
    platform::Backend& backend = platform::GetBackend();

    // One platform window serves every mode: a mode switch reshapes it instead of re-making it.
    if (mWindow && mWidgetManager != nullptr)
        mWidgetManager->mImage = nullptr;

    // Demo playback forces a window whatever mIsWindowed says. Otherwise mFullScreenByModeChange
    // overrides mIsWindowed, so with both set the result is full screen.
    const bool windowed = mPlaying || (mIsWindowed && !mFullScreenByModeChange);
    if (!mWindow) {
        std::string error;
        mWindow = backend.CreateWindow(mWidth, mHeight, mTitle, &error);
        if (mWindow)
            mPresenter = backend.CreatePresenter(*mWindow, &error);
        if (mPresenter)
            mPresentation = std::make_unique<platform::dd::PrimaryPresentation>(*mPresenter);
        // Failure of either step is fatal. The parts are released in reverse order of creation,
        // since the presentation was built on the presenter and the presenter on the window.
        if (!mWindow || !mPresenter) {
            mPresentation.reset();
            mPresenter.reset();
            mWindow.reset();
            ShowErrorW(GetLocalizedString("FAILED_INIT_DIRECTDRAW", L"Failed to initialize DirectDraw: ")
                + L"RESULT_FAIL " + platform::Cp1251ToWide(error));
            FatalExit(1);
        }
        mHWnd = mWindow.get();
        SetWindowUserData(mHWnd, this);
        SetWindowProcedure(mHWnd, &AppBase::WindowProc);
    }
    mWindow->SetTitle(mTitle);

    if (windowed) {
        mWindow->SetFullScreen(false);
        mWindow->SetMaximizeBox(mShowMaximizeBox);
        mWindow->SetClientSize(mWidth, mHeight);
        // The window is placed by its outer edges; the platform positions its client area.
        const platform::FrameInsets frame = mWindow->Borders();
        int areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
        GetWorkArea(areaX, areaY, areaWidth, areaHeight);
        // Placement works on outer sizes. With insets of 8 left, right and bottom and 31 on top,
        // an 800 by 600 client area is placed as 816 by 639; a result of (100, 50) then becomes
        // client position (108, 81).
        const WindowPosition pos = PlaceMainWindow(WorkArea{areaX, areaY, areaWidth, areaHeight},
            mWidth + frame.left + frame.right, mHeight + frame.top + frame.bottom, mPreferredX, mPreferredY);
        mWindow->SetPosition(pos.mX + frame.left, pos.mY + frame.top);
        mWindowIsWindowed = true;
    } else {
        mWindow->SetClientSize(mWidth, mHeight);
        mWindow->SetFullScreen(true);
        mWindowIsWindowed = false;
    }

    // The 3-D choice is loaded only when the interface is made; later calls keep its mIs3D. An
    // explicit mChosen3D outranks the saved Is3D value, and with neither, mAutoEnable3D and
    // mRunHardwareTest stay as they were.
    if (mDDInterface == nullptr) {
        mDDInterface = std::make_unique<DDInterface>(this);
        bool is3D = false;
        if (mChosen3D) {
            // The hardware test still tells whether 3-D can be had; it does not choose.
            mAutoEnable3D = false;
            mRunHardwareTest = true;
            mDDInterface->mIs3D = *mChosen3D;
        } else if (RegistryReadBoolean("Is3D", &is3D)) {
            // A saved value, true or false, ends automatic enabling. A saved false with automatic
            // enabling already off requests no test.
            if (mAutoEnable3D) {
                mAutoEnable3D = false;
                mRunHardwareTest = true;
            }
            if (is3D)
                mRunHardwareTest = true;
            mDDInterface->mIs3D = is3D;
        }
    }

    // Noted before ReinitDisplay so that a tester appearing during it can be told from an older
    // one. A new tester drops the saved Is3D value, unless 3-D was chosen explicitly.
    const bool hadTest = mDDInterface->mD3DTester != nullptr;
    const int result = ReinitDisplay();
    if (!hadTest && mDDInterface->mD3DTester != nullptr && !mChosen3D)
        RegistryEraseValue(L"Is3D");

    if (result != RESULT_OK) {
        mScreenModes.HandleStartFailure(result);
        return;
    }

    const bool wasActive = mActive;
    // A window that is not visible counts as active even without the focus.
    mActive = mWindow->HasFocus() || !mWindow->IsVisible();
    mWindowMinimized = false;
    if (mMinimized) {
        if (mMuteOnFocusLoss)
            Unmute(true);
        mMinimized = false;
        RecomputeFocus();
    }
    if (mActive != wasActive)
        RecomputeFocus();
    mScreenModes.AdoptScreenImage();
    mWindow->SetTimer(100, static_cast<uint32_t>(mFrameTimeMs));
}

void AppBase::FailedDisplay(int result)
{
    std::wstring text = GetLocalizedString("FAILED_INIT_DIRECTDRAW", L"Failed to initialize DirectDraw: ");
    text += platform::Cp1251ToWide(DDInterface::ResultToString(result));
    text += L" ";
    if (mDDInterface != nullptr)
        text += platform::Cp1251ToWide(mDDInterface->mErrorString);
    ShowErrorW(text);
    FatalExit(1);
}

// Image display data is freed before Init, and AfterDisplayInit runs only if Init succeeded.
// RecordDisplayMode runs on failure too. The caller must have made mDDInterface first.
int AppBase::ReinitDisplay()
{
    BeforeDisplayInit();
    FreeImageDisplayData();
    const int result = mDDInterface->Init(mHWnd, mWindowIsWindowed);
    RecordDisplayMode();
    if (result != RESULT_OK)
        return result;
    const int drawWidth = mDDInterface->mWidth;
    const int drawHeight = mDDInterface->mHeight;
    // Centres the drawn area in the application's size: a width of 800 with a draw width of 640
    // gives a left edge of (800 - 640) / 2 = 80, and equal sizes give 0.
    mMouseDestRect = Rect((mWidth - drawWidth) / 2, (mHeight - drawHeight) / 2, drawWidth, drawHeight);
    if (mWidgetManager != nullptr)
        mWidgetManager->SetMouseRects(mMouseDestRect, mDDInterface->mPresentationRect);
    AfterDisplayInit();
    return RESULT_OK;
}

void AppBase::Set3DAcceleration(bool on, bool reinit) { mScreenModes.Set3DAcceleration(on, reinit); }

void AppBase::SwitchScreenMode(bool wantWindowed, bool want3D, bool force)
{
    mScreenModes.SwitchScreenMode(wantWindowed, want3D, force);
}

void AppBase::SwitchScreenMode(bool wantWindowed) { SwitchScreenMode(wantWindowed, UsesHardware3D(), false); }

void AppBase::SwitchScreenMode() { SwitchScreenMode(mIsWindowed, UsesHardware3D(), true); }

// The flag is kept even without a display interface. With one, the draw surface setting changes,
// so the widget manager is given the screen image anew and everything is marked for redrawing.
void AppBase::SetScreenInVideoMemory(bool on)
{
    if (on == mScreenInVideoMemory)
        return;
    mScreenInVideoMemory = on;
    if (mDDInterface == nullptr)
        return;
    mDDInterface->SetDrawSurfaceInVideoMemory(on);
    if (mWidgetManager != nullptr) {
        mWidgetManager->mImage = mDDInterface->GetScreenImage();
        mWidgetManager->MarkAllDirty();
    }
}

bool AppBase::UsesHardware3D() { return mDDInterface != nullptr && mDDInterface->mIs3D; }

// True only once a tester exists and has no failure reason, so the answer is false while there is
// no tester.
bool AppBase::Is3DSupported()
{
    return mDDInterface != nullptr && mDDInterface->mD3DTester != nullptr
        && mDDInterface->mD3DTester->mFailureReason.empty();
}

void AppBase::RestoreWindow(uint32_t wparam, int32_t)
{
    if (wparam != 0 || !mWindow)
        return;
    if (mWindow->IsMinimized())
        mWindow->Show(platform::ShowCommand::Restore);
    mWindow->BringToFront();
}

// Returns only when several instances are allowed, and then false; otherwise the process exits
// with code 0, first notifying under the product name plus "Mutex" if mNotifyMessage is set.
bool AppBase::OnSecondInstance()
{
    if (!mSingleInstance)
        return false;
    if (mNotifyMessage != 0)
        platform::InstanceNotifier::Notify(mProductName + "Mutex");
    FatalExit(0);
}

// Folds capitals to small letters, so 'R' (82 + 32 = 114) matches 'r'; 13 is the Enter key.
bool AppBase::IsAltKeyUsed(uint32_t key)
{
    uint32_t lower = key;
    if (lower >= 'A' && lower <= 'Z')
        lower += 'a' - 'A';
    return lower == 13 || lower == 'r';
}

} // namespace Engine
