#pragma once
// The crash reporter's windows on the desktop, as SDL's dialog boxes: each window's texts above
// its enabled buttons. SDL's boxes hold no text field, so the comment box stays empty, and the
// progress window is the wait itself.
#include "platform/crash/ReporterWindows.h"

namespace platform::sdl {

class SdlReporterWindows final : public crash::ReporterWindowService {
public:
    crash::WindowAnswer Show(const crash::WindowSpec& window) override;
    void ShowWhile(const crash::WindowSpec& window, bool (*poll)(void* data, bool abort), void* data) override;
};

} // namespace platform::sdl
