#pragma once
// Switching the main window between windowed and full screen and the display between 2-D and
// 3-D, the fall-backs taken when the display refuses a mode, and the recovery of a display that
// stopped presenting. The application owns one and forwards its mode operations to it; the
// mode fields themselves stay the application's.
#include <cstdint>

namespace Engine {

class AppBase;

class ScreenModeSwitcher {
public:
    explicit ScreenModeSwitcher(AppBase& app) : mApp(app) { }
    ScreenModeSwitcher(const ScreenModeSwitcher&) = delete;
    ScreenModeSwitcher& operator=(const ScreenModeSwitcher&) = delete;

    void SwitchScreenMode(bool wantWindowed, bool want3D, bool force);
    void Set3DAcceleration(bool on, bool reinit);
    // The display did not start on the window just made: falls back to the other mode or to
    // 2-D, or ends the program with the reason.
    void HandleStartFailure(int result);
    // A present failed: the display is marked lost and re-initialised when the application may
    // retry now, falling back as at start-up.
    void RecoverLostDisplay();
    // A present succeeded: the display is no longer lost.
    void PresentSucceeded();
    bool DisplayLost() const { return mDisplayLost; }
    // After the display was re-initialised: the images re-apply their modes and the widgets
    // draw afresh on the new screen image.
    void AdoptScreenImage();

private:
    AppBase& mApp;
    bool mDisplayLost = false;
    uint32_t mDisplayRetryTime = 0; // tick count of the last attempt to bring the display back
};

} // namespace Engine
