#pragma once
// The hints the game gives SDL before it starts it, in one place: the start-up timer's bare
// window (tools/first-frame) sets the same ones, so that the two starts are alike.
#include <SDL.h>

namespace platform::sdl {

inline void SetGameHints()
{
    // A signal (SIGINT, SIGTERM) becomes SDL_QUIT; closing the window is only a close request.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Windows counts a second click as a double click only within a few pixels.
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2");
    // Letterboxed full screen scales the picture smoothly.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The quickest start that still letterboxes full screen: SDL's software renderer on the
    // window's own shared-memory surface. An accelerated renderer (or a window surface made
    // through one) brings up GL first, which on a machine without a GPU means a software GL
    // that costs several times the rest of the start-up.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

} // namespace platform::sdl
