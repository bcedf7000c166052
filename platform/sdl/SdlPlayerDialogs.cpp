/*
 * Runs each of the demo player's dialogs by building its panel locally, letting RunModal show it
 * and then reading the panel's result, with -1 or no text when the window could not be made, just
 * as a cancelled dialog gives.
 */
#include "platform/sdl/SdlPlayerDialogs.h"

#include "platform/sdl/SdlDialogWindow.h"
#include "platform/sdl/SdlEntryDialog.h"
#include "platform/sdl/SdlListDialog.h"

namespace platform::sdl {

bool SdlPlayerDialogs::RunModal(const std::wstring& title, DialogPanel& panel)
{
    DialogWindowOptions options;
    options.shown = mShownHook;
    return RunDialogWindow(title, panel, options);
}

int SdlPlayerDialogs::ChooseLine(const std::wstring& title, const std::vector<std::wstring>& lines)
{
    SdlListDialog panel(CreateDialogFont(), lines);
    if (!RunModal(title, panel))
        return -1;
    return panel.Result();
}

std::optional<std::wstring> SdlPlayerDialogs::EnterLine(const std::wstring& title, const std::wstring& initial)
{
    SdlEntryDialog panel(CreateDialogFont(), initial);
    if (!RunModal(title, panel))
        return std::nullopt;
    return panel.Result();
}

} // namespace platform::sdl
