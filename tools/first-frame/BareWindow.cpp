#include "tools/first-frame/BareWindow.h"

#include "platform/sdl/FirstFrameNote.h"
#include "platform/sdl/SdlHints.h"

#include <SDL.h>
#include <algorithm>
#include <vector>

namespace firstframe {

namespace {

// The largest rectangle of the frame's proportions that fits the output, centred.
SDL_Rect FitInto(int outputWidth, int outputHeight, int width, int height)
{
    const double scale = std::min(double(outputWidth) / width, double(outputHeight) / height);
    const int w = int(width * scale);
    const int h = int(height * scale);
    return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

} // namespace

int RunBareWindow()
{
    // As the game starts its display in the mode it starts in: the same hints and subsystems, a
    // window made hidden, switched to full screen on the desktop's mode and shown once it has its
    // renderer, SDL's software renderer, text input on, and an 800 x 600 frame presented through a
    // streaming texture of the screen's format, scaled (smoothly, by the hint) into the screen
    // with black bars where the proportions differ.
    constexpr int width = 800;
    constexpr int height = 600;
    platform::sdl::SetGameHints();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return 1;
    SDL_Window* window
        = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (renderer == nullptr)
        return 1;
    SDL_StartTextInput();
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        return 1;
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    SDL_Texture* texture
        = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture == nullptr)
        return 1;
    std::vector<uint32_t> frame(width * height, 0x204060);
    SDL_UpdateTexture(texture, nullptr, frame.data(), width * 4);
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0 || outputWidth <= 0 || outputHeight <= 0)
        return 1;
    const SDL_Rect target = FitInto(outputWidth, outputHeight, width, height);
    if (target.w != outputWidth || target.h != outputHeight) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    SDL_RenderCopy(renderer, texture, nullptr, &target);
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
