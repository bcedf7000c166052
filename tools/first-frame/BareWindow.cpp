#include "tools/first-frame/BareWindow.h"

#include "platform/sdl/FirstFrameNote.h"
#include "platform/sdl/SdlHints.h"

#include <SDL.h>
#include <vector>

namespace firstframe {

int RunBareWindow()
{
    // As the game starts its display: the same hints and subsystems, a window made hidden and
    // shown once it has its renderer, SDL's software renderer, text input on, and the frame
    // presented through a streaming texture of the screen's format.
    platform::sdl::SetGameHints();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return 1;
    SDL_Window* window
        = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (renderer == nullptr)
        return 1;
    SDL_StartTextInput();
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 800, 600);
    if (texture == nullptr)
        return 1;
    std::vector<uint32_t> frame(800 * 600, 0x204060);
    SDL_UpdateTexture(texture, nullptr, frame.data(), 800 * 4);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    platform::sdl::NoteFirstFrame();
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) { }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

} // namespace firstframe
