#pragma once

// What the display interface needs of the application object and its window, reached
// through one small seam. The settings record carries the names the application object
// gives its fields; the application copies them in before it initialises the display and
// reads the written ones back afterwards. The window services go to the application's window
// when there is one, else to a stand-in window that tests place.

#include "engine/app/toolbox/AspectRatio.h"
#include "engine/graphics/types/Rect.h"
#include "platform/DirectDrawTypes.h"

namespace Engine {

class AppBase;

// The application's settings that the display reads, and the two it writes.
struct DisplaySettings {
    int mWidth = 640;                 // logical screen size
    int mHeight = 480;
    int mFullScreenBits = 16;         // colour depth of the full-screen mode
    bool mUsePageFlip = true;         // present by page flipping in full screen
    bool mPopupActive = false;        // a system dialog is up over the full-screen display
    bool mForceAspect = false;        // correct a windowed display to the preferred aspect
    AspectRatio mAspectRatio{4, 3};   // the preferred window aspect
    bool mWidenToAspect = false;      // widen the draw buffer to the corrected aspect
    bool mRunHardwareTest = false;
    bool mAutoEnable3D = false;
    int mMinVideoMemory3D = 6;
    int mRecommendedVideoMemory3D = 14;
    bool mWaitForVSync = false;       // wait for the vertical blank when presenting
    bool mSoftVSyncWindowed = true;   // windowed frames are paced by sleeping instead
    bool mVSyncBroken = false;        // written: the refresh rate is unusable for pacing
    Rect mPresentationRect;           // written: the application's copy of the presentation rectangle
};

namespace DisplaySeam {

// The settings record of the application (a stand-in record while none exists).
DisplaySettings& GetDisplaySettings(AppBase* app);

// Hook called after the display ran a fresh hardware test.
void HardwareTestFinished(AppBase* app);

// The window's client area: its top-left corner on the screen.
void GetClientOrigin(AppBase* app, platform::dd::WindowHandle window, int& x, int& y);
// Place the window so that its client area lies at (x, y) on the screen with the given size;
// the frame is added around it and its top-left corner kept at 0 or more.
void SetClientArea(AppBase* app, platform::dd::WindowHandle window, int x, int y, int width, int height);

// Stand-in window used while no application exists: tests set the client origin here.
struct StandInWindow {
    int mClientX = 0;
    int mClientY = 0;
    int mClientWidth = 0;
    int mClientHeight = 0;
};
StandInWindow& GetStandInWindow();
// Restore every stand-in record to its defaults.
void ResetStandIn();

} // namespace DisplaySeam
} // namespace Engine
