/*
 * Turns a combined flag value into a message box request, with the buttons in the low four bits
 * and the icon in the next four, and returns the service's answer.
 */
#include "engine/app/MessageBoxFlags.h"

#include "platform/MessageBox.h"

namespace Engine {

int ShowSystemMessageBox(const std::wstring& text, const std::wstring& title, int flags)
{
    platform::MessageBoxRequest request;
    request.caption = title;
    request.text = text;
    const int buttons = flags & 0x0F;
    // Values 0 to 5 convert directly; 6 to 15 fall back to a plain OK box.
    request.buttons = buttons <= 5 ? static_cast<platform::MessageButtons>(buttons) : platform::MessageButtons::Ok;
    // The icon bits are compared as one value: 0x24 gives buttons 4 and the question icon.
    switch (flags & 0xF0) {
    case kMessageBoxIconError:
        request.icon = platform::MessageIcon::Error;
        break;
    case kMessageBoxIconQuestion:
        request.icon = platform::MessageIcon::Question;
        break;
    case kMessageBoxIconWarning:
        request.icon = platform::MessageIcon::Warning;
        break;
    case kMessageBoxIconInformation:
        request.icon = platform::MessageIcon::Information;
        break;
    default:
        request.icon = platform::MessageIcon::None;
        break;
    }
    return platform::GetMessageBoxService().Show(request);
}

} // namespace Engine
