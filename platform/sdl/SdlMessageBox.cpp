/*
 * Shows a message box through SDL and answers with the id of the button taken. ButtonsOf turns the
 * requested set into ids and labels, and the ids are given to SDL as its button ids, so what SDL
 * reports is returned as it is. A box that was closed without a button gets its answer from the
 * same list.
 */
#include "platform/sdl/SdlMessageBox.h"

#include "platform/CodePage.h"

#include <SDL.h>
#include <cstdio>
#include <string>
#include <vector>

namespace platform::sdl {
namespace {

struct ButtonChoice {
    int answer;
    const char* text;
};

// The order counts: it runs from left to right on the screen, and Show makes the first entry the
// Return button and the last resort for a closed box. The list must not be empty, so an unknown
// value gets a single OK.
std::vector<ButtonChoice> ButtonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OkCancel:
        return {{IdOk, "OK"}, {IdCancel, "Cancel"}};
    case MessageButtons::AbortRetryIgnore:
        return {{IdAbort, "Abort"}, {IdRetry, "Retry"}, {IdIgnore, "Ignore"}};
    case MessageButtons::YesNoCancel:
        return {{IdYes, "Yes"}, {IdNo, "No"}, {IdCancel, "Cancel"}};
    case MessageButtons::YesNo:
        return {{IdYes, "Yes"}, {IdNo, "No"}};
    case MessageButtons::RetryCancel:
        return {{IdRetry, "Retry"}, {IdCancel, "Cancel"}};
    case MessageButtons::Ok:
    default:
        return {{IdOk, "OK"}};
    }
}

Uint32 IconFlag(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error:
        return SDL_MESSAGEBOX_ERROR;
    case MessageIcon::Warning:
        return SDL_MESSAGEBOX_WARNING;
    case MessageIcon::Information:
    // SDL has no icon for questions, so they share the information one.
    case MessageIcon::Question:
        return SDL_MESSAGEBOX_INFORMATION;
    default:
        return 0;
    }
}

} // namespace

int SdlMessageBox::Show(const MessageBoxRequest& request)
{
    // These strings must outlive the SDL call, because the box data holds only pointers into them.
    const std::string caption = WideToUtf8(request.caption);
    const std::string text = WideToUtf8(request.text);
    const std::vector<ButtonChoice> choices = ButtonsOf(request.buttons);
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (size_t i = 0; i < choices.size(); ++i) {
        SDL_MessageBoxButtonData button{};
        button.buttonid = choices[i].answer;
        button.text = choices[i].text;
        if (i == 0)
            button.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // Escape answers Cancel where there is one, else the only button.
        if (choices[i].answer == IdCancel || choices.size() == 1)
            button.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back(button);
    }
    SDL_MessageBoxData data{};
    data.flags = IconFlag(request.icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int answer = 0;
    if (SDL_ShowMessageBox(&data, &answer) != 0) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return 0;
    }
    if (answer >= 0)
        return answer;
    // Closed without a button: Cancel where there is one, No for a yes/no question, else the
    // first button.
    for (const ButtonChoice& choice : choices)
        if (choice.answer == IdCancel)
            return IdCancel;
    // A closed Abort, Retry, Ignore box therefore answers Abort.
    return request.buttons == MessageButtons::YesNo ? IdNo : choices.front().answer;
}

} // namespace platform::sdl
