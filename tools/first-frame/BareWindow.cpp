#include "tools/first-frame/BareWindow.h"

#include <SDL.h>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace firstframe {

int RunBareWindow()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* texture = renderer
        ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 800, 600)
        : nullptr;
    if (texture == nullptr)
        return 1;
    std::vector<uint32_t> frame(800 * 600, 0x204060);
    SDL_UpdateTexture(texture, nullptr, frame.data(), 800 * 4);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    if (const char* fd = std::getenv("BRAKKEN_FIRST_FRAME_FD")) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(std::atoi(fd), &byte, 1);
        ::close(std::atoi(fd));
    }
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) { }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

} // namespace firstframe
