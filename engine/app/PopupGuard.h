#pragma once
// Whether a system message box or dialog is up over the full-screen display. While one is, the
// display presents on its system surface instead of flipping pages, and the window procedure
// queues no input for the widgets. The application's field reads and assigns like the flag it
// is; Begin and End are the steps around a system dialog that concern the display.
namespace Engine {

class DDInterface;

class PopupGuard {
public:
    explicit operator bool() const { return mActive; }
    PopupGuard& operator=(bool active)
    {
        mActive = active;
        return *this;
    }
    bool IsActive() const { return mActive; }

    // Before a system dialog: a full-screen display turns to its system surface, so the dialog
    // can be seen, and the guard is up. A windowed display needs neither.
    void Begin(bool windowIsWindowed, DDInterface* display);
    // After it: a full-screen display may flip pages again.
    void End(bool windowIsWindowed);

private:
    bool mActive = false;
};

} // namespace Engine
