#pragma once
// What the window needs of the X server beyond SDL. SDL keeps its own idea of a window's size,
// which a full-screen request sets to the screen's size at once; it leaves the resizing itself
// to the window manager, so without one the window keeps its size and SDL's idea and the window
// part. Other video drivers are left to SDL.
#include "platform/Window.h"

#include <SDL.h>

namespace platform::sdl {

// The window's size as the display server shows it (X11); SDL's size elsewhere.
WindowSize ShownWindowSize(SDL_Window* window);
// How many times the program has asked the display server for a window's size (each a round
// trip that waits for the server): presenting a frame should not ask every time.
int ShownWindowSizeRequests();

// Under X11 without a window manager, moves and sizes the window over its display, as a window
// manager does for a full-screen window. Does nothing elsewhere.
void CoverDisplayWithoutWindowManager(SDL_Window* window);

} // namespace platform::sdl
