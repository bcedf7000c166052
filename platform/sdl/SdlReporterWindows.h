#pragma once
// The crash reporter's windows on the desktop: each one drawn from its description in a window
// of its own at its place, until a button or the close box ends it; the progress window stays
// until the upload is over, counting its seconds in dots.
#include "platform/crash/ReporterWindows.h"

#include <cstdint>
#include <functional>

namespace platform::sdl {

class SdlReporterWindows final : public crash::ReporterWindowService {
public:
    crash::WindowAnswer Show(const crash::WindowSpec& window) override;
    void ShowWhile(const crash::WindowSpec& window, bool (*poll)(void* data, bool abort), void* data) override;

    // Called with the SDL id of each window once it is shown, before its first event is taken
    // (tests push their events there).
    void SetShownHook(std::function<void(uint32_t windowId)> hook) { mShownHook = std::move(hook); }

private:
    std::function<void(uint32_t)> mShownHook;
};

} // namespace platform::sdl
