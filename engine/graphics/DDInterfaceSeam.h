#pragma once

// What the display interface needs of the application object and its window, in one
// interface that the application implements. The display reads the application's settings
// through it whenever it needs them (so a change such as a popup over the full-screen display
// counts at once) and reports back what it found. Without an application a stand-in serves: a
// settings record and a window that tests place.

#include "engine/graphics/ApplicationSeam.h"
#include "engine/toolbox/AspectRatio.h"
#include "engine/toolbox/Buffer.h"
#include "engine/types/Rect.h"
#include "platform/DirectDrawTypes.h"

#include <string>

namespace Engine {

// The application's settings that the display reads, and the two it reports back.
struct DisplaySettings {
    int mWidth = 640; // logical screen size
    int mHeight = 480;
    int mFullScreenBits = 16; // colour depth of the full-screen mode
    bool mUsePageFlip = true; // present by page flipping in full screen
    bool mPopupActive = false; // a system dialog is up over the full-screen display
    bool mForceAspect = false; // correct a windowed display to the preferred aspect
    AspectRatio mAspectRatio{4, 3}; // the preferred window aspect
    bool mWidenToAspect = false; // widen the draw buffer to the corrected aspect
    bool mRunHardwareTest = false;
    bool mAutoEnable3D = false;
    int mMinVideoMemory3D = 6;
    int mRecommendedVideoMemory3D = 14;
    std::string mRegistryKey; // the application's registry key ("Company\\Product"); empty: none
    bool mWaitForVSync = false; // wait for the vertical blank when presenting
    bool mSoftVSyncWindowed = true; // windowed frames are paced by sleeping instead
    bool mVSyncBroken = false; // reported: the refresh rate is unusable for pacing
    Rect mPresentationRect; // reported: where the picture lies in the window
};

class DDInterfaceSeam : public ApplicationSeam {
public:
    using ApplicationSeam::ApplicationSeam;

    // The settings as they are now.
    virtual DisplaySettings GetDisplaySettings() = 0;
    // The display found the refresh rate unusable for pacing frames.
    virtual void SetVSyncBroken(bool broken) = 0;
    // The display placed the picture here in the window.
    virtual void SetPresentationRect(const Rect& rect) = 0;

    // Hook called after the display ran a fresh hardware test.
    virtual void HardwareTestFinished() = 0;

    // The application's window is minimised (the 3-D renderer draws nothing then).
    virtual bool IsMinimized() { return false; }
    // Writes a string value below the application's registry key ("Test3D\\RuntimeError").
    virtual bool RegistryWriteString(const std::string& name, const std::string& text);
    // A demo is being played back.
    virtual bool IsPlayingDemo() { return false; }
    // Records the buffer's bytes in the demo, or replaces them with the recorded ones.
    virtual void SyncDemoBuffer(Buffer&) { }

    // The window's client area: its top-left corner on the screen.
    virtual void GetClientOrigin(platform::dd::WindowHandle window, int& x, int& y) = 0;
    // Place the window so that its client area lies at (x, y) on the screen with the given size;
    // the frame is added around it and its top-left corner kept at 0 or more.
    virtual void SetClientArea(platform::dd::WindowHandle window, int x, int y, int width, int height) = 0;
};

namespace DisplaySeam {

// The application, or the stand-in while none is given.
DDInterfaceSeam& Of(DDInterfaceSeam* app);

// The calls the display makes, through Of(app).
DisplaySettings GetDisplaySettings(DDInterfaceSeam* app);
void HardwareTestFinished(DDInterfaceSeam* app);
void GetClientOrigin(DDInterfaceSeam* app, platform::dd::WindowHandle window, int& x, int& y);
void SetClientArea(DDInterfaceSeam* app, platform::dd::WindowHandle window, int x, int y, int width, int height);

// The stand-in's settings record and window: tests set and read them here.
DisplaySettings& GetStandInSettings();
struct StandInWindow {
    int mClientX = 0;
    int mClientY = 0;
    int mClientWidth = 0;
    int mClientHeight = 0;
    bool mMinimized = false;
};
StandInWindow& GetStandInWindow();
// Restore every stand-in record to its defaults.
void ResetStandIn();

} // namespace DisplaySeam
} // namespace Engine
