#pragma once
// Shows a dialog panel in a window of its own until the panel is finished. The window that has
// the keyboard (its owner) takes no input meanwhile; a close request or an end request (SIGTERM)
// that arrives for the owner ends the dialog and is handed on to the owner afterwards.
#include <SDL.h>
#include <cstdint>
#include <functional>
#include <string>

namespace platform::sdl {

class DialogPanel;

struct DialogWindowOptions {
    // Where the window goes: near the owner's top-left corner unless `placed` gives the spot.
    bool placed = false;
    int x = 0;
    int y = 0;
    // Called with the window's SDL id once it is shown, before its first event is taken.
    std::function<void(uint32_t windowId)> shown;
    // Called every `tickMs` milliseconds while the window is up (0: never).
    int tickMs = 0;
    std::function<void()> tick;
};

// False when SDL could not make the window.
bool RunDialogWindow(const std::wstring& title, DialogPanel& panel, const DialogWindowOptions& options);

} // namespace platform::sdl
