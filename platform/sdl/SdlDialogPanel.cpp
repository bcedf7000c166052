/*
 * Sorts SDL events by type and passes each to the panel's matching handler; events of other types
 * and other mouse buttons are dropped.
 */
#include "platform/sdl/SdlDialogPanel.h"

namespace platform::sdl {

// Does not look at the event's window: RunDialogWindow has already filtered by it.
void DialogPanel::HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
        OnKey(event.key);
        break;
    case SDL_TEXTINPUT:
        OnText(event.text.text);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
            OnButtonDown(event.button);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            OnButtonUp(event.button);
        break;
    case SDL_MOUSEMOTION:
        OnMotion(event.motion);
        break;
    case SDL_MOUSEWHEEL:
        // A flipped wheel reports the opposite sign, so it is turned back here.
        OnWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
        break;
    default:
        break;
    }
}

} // namespace platform::sdl
