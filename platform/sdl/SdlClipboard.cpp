#include "platform/sdl/SdlClipboard.h"

#include "platform/CodePage.h"

#include <SDL.h>

namespace platform::sdl {

void SdlClipboard::SetText(const std::wstring& text) { SDL_SetClipboardText(WideToUtf8(text).c_str()); }

std::wstring SdlClipboard::GetText()
{
    char* text = SDL_GetClipboardText(); // an empty string (never null) when there is none
    if (!text)
        return {};
    std::wstring wide = Utf8ToWide(text);
    SDL_free(text);
    return wide;
}

} // namespace platform::sdl
