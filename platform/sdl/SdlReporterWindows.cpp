#include "platform/sdl/SdlReporterWindows.h"

#include "platform/CodePage.h"

#include <SDL.h>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace platform::sdl {

crash::WindowAnswer SdlReporterWindows::Show(const crash::WindowSpec& window)
{
    std::string text;
    std::vector<std::string> labels;
    for (const crash::WindowControl& control : window.controls) {
        if (control.kind == "EDIT" && !control.editable) {
            if (!text.empty())
                text += "\n\n";
            text += WideToUtf8(control.text);
        } else if (control.kind == "BUTTON" && control.enabled) {
            labels.push_back(WideToUtf8(control.text));
        }
    }
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (size_t i = 0; i < labels.size(); ++i)
        buttons.push_back(SDL_MessageBoxButtonData{0, static_cast<int>(i), labels[i].c_str()});
    const std::string title = WideToUtf8(window.title);
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_ERROR;
    box.title = title.c_str();
    box.message = text.c_str();
    box.numbuttons = static_cast<int>(buttons.size());
    box.buttons = buttons.data();
    int chosen = -1;
    crash::WindowAnswer answer;
    if (SDL_ShowMessageBox(&box, &chosen) == 0 && chosen >= 0 && chosen < static_cast<int>(labels.size()))
        answer.button = Utf8ToWide(labels[static_cast<size_t>(chosen)]);
    return answer;
}

void SdlReporterWindows::ShowWhile(const crash::WindowSpec&, bool (*poll)(void*, bool), void* data)
{
    while (poll(data, false))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

} // namespace platform::sdl
