/*
 * Shows binding errors in a message box, widening the text char by char without decoding it.
 */
#include "engine/sound/SharedBinding.h"

#include "platform/MessageBox.h"

namespace Engine {

void ShowBindingFailure(const std::string& text)
{
    platform::ShowMessageBox(
        L"Error", std::wstring(text.begin(), text.end()), platform::MessageButtons::Ok, platform::MessageIcon::Error);
}

} // namespace Engine
