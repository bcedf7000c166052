#pragma once
// The demo player's two dialogs in windows of their own: each runs modally over the window that
// has the keyboard (its owner), which takes no input meanwhile. A close request or an end
// request (SIGTERM) that arrives for the owner while the dialog is up ends the dialog without an
// answer and is handed on to the owner afterwards.
#include "platform/PlayerDialogs.h"

#include <cstdint>
#include <functional>

namespace platform::sdl {

class DialogPanel;

class SdlPlayerDialogs final : public PlayerDialogService {
public:
    int ChooseLine(const std::wstring& title, const std::vector<std::wstring>& lines) override;
    std::optional<std::wstring> EnterLine(const std::wstring& title, const std::wstring& initial) override;

    // Called with the SDL id of each dialog window once it is shown, before its first event is
    // taken (tests push their events there).
    void SetShownHook(std::function<void(uint32_t windowId)> hook) { mShownHook = std::move(hook); }

private:
    // Shows the panel until it is finished; false when SDL could not make the window.
    bool RunModal(const std::wstring& title, DialogPanel& panel);

    std::function<void(uint32_t)> mShownHook;
};

} // namespace platform::sdl
