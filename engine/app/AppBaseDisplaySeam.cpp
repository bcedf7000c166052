// What the display and the images ask of the application, answered from its own fields and
// its window.
#include "engine/app/AppBase.h"
#include "engine/graphics/D3DInterface.h"
#include "engine/graphics/DDInterface.h"
#include "platform/Window.h"

#include <algorithm>

namespace Engine {

// Gathers the values as they stand at the moment of the call; a display that needs later changes
// has to ask again.
DisplaySettings AppBase::GetDisplaySettings()
{
    DisplaySettings settings;
    settings.mWidth = mWidth;
    settings.mHeight = mHeight;
    settings.mFullScreenBits = mFullScreenBits;
    settings.mUsePageFlip = mUsePageFlip;
    settings.mPopupActive = mPopupActive.IsActive();
    settings.mForceAspect = mForceAspect;
    settings.mAspectRatio = mAspectRatio;
    settings.mWidenToAspect = mWidenToAspect;
    settings.mRunHardwareTest = mRunHardwareTest;
    settings.mAutoEnable3D = mAutoEnable3D;
    settings.mMinVideoMemory3D = mMinVideoMemory3D;
    settings.mRecommendedVideoMemory3D = mRecommendedVideoMemory3D;
    settings.mRegistryKey = mRegistryKey;
    settings.mWaitForVSync = mWaitForVSync;
    settings.mSoftVSyncWindowed = mSoftVSyncWindowed;
    settings.mVSyncBroken = mVSyncBroken;
    // Before the display exists the rectangle keeps the default of a new DisplaySettings.
    if (mDDInterface != nullptr)
        settings.mPresentationRect = mDDInterface->mPresentationRect;
    return settings;
}

// A true value switches refresh pacing off in ProcessTiming, whose own too-fast detector sets the
// same field.
void AppBase::SetVSyncBroken(bool broken) { mVSyncBroken = broken; }

// The application reads the rectangle from the display itself.
void AppBase::SetPresentationRect(const Rect&) { }

// Before the window exists the display's stand-in window serves.
void AppBase::GetClientOrigin(platform::dd::WindowHandle window, int& x, int& y)
{
    if (!mWindow) {
        DisplaySeam::Of(nullptr).GetClientOrigin(window, x, y);
        return;
    }
    platform::WindowPoint origin = mWindow->Position();
    x = origin.x;
    y = origin.y;
}

void AppBase::SetClientArea(platform::dd::WindowHandle window, int x, int y, int width, int height)
{
    if (!mWindow) {
        DisplaySeam::Of(nullptr).SetClientArea(window, x, y, width, height);
        return;
    }
    // The frame's top-left corner stays on the desktop.
    platform::FrameInsets frame = mWindow->Borders();
    // The position is that of the client area, so the frame's width is taken off, limited at zero
    // and added back. With a left border of 8, x = 3 becomes 8 and puts the frame at 0, while x =
    // 100 stays 100.
    mWindow->SetClientSize(width, height);
    mWindow->SetPosition(std::max(x - frame.left, 0) + frame.left, std::max(y - frame.top, 0) + frame.top);
}

// The pointer serves merely as a search key and is not followed, so the question may be asked
// about an image that has already been deleted.
bool AppBase::HasMemoryImage(MemoryImage* image) { return mMemoryImages.count(image) != 0; }

// The display stays owned by mDDInterface. The result is null while there is none.
NativeDisplay* AppBase::GetDisplay() { return mDDInterface.get(); }

// False means that there is no display or no 3D interface, or that RecoverBits itself failed.
bool AppBase::ReadBackTexture(MemoryImage* image)
{
    if (mDDInterface == nullptr || mDDInterface->mD3DInterface == nullptr)
        return false;
    return mDDInterface->mD3DInterface->RecoverBits(image);
}

} // namespace Engine
