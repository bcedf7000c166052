// brakken-bare-frames RATE [RATE_FILE]
// A bare SDL program as the game sets up its window (the same hints, a software renderer and a
// streaming XRGB texture of 800 x 600): it draws a new frame, uploads and presents it RATE times
// a second until it is asked to end (SIGTERM or the window closed). A rate written into RATE_FILE
// (a number) takes over within half a second. The yardstick of tools/frame-cost/frame-cost.
#include <SDL.h>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void Stop(int) { g_stop = 1; }

} // namespace

int main(int argc, char** argv)
{
    double rate = argc > 1 ? std::atof(argv[1]) : 100.0;
    const std::string rateFile = argc > 2 ? argv[2] : "";
    if (!(rate > 0 && rate <= 1000)) {
        SDL_Log("brakken-bare-frames: the rate must lie in (0, 1000]");
        return 2;
    }
    std::signal(SIGTERM, Stop);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The measured game keeps the keyboard: a game that loses it pauses.
    SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    constexpr int kWidth = 800, kHeight = 600;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* texture = renderer
        ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
        : nullptr;
    if (texture == nullptr)
        return 1;
    std::vector<uint32_t> frame(static_cast<size_t>(kWidth) * kHeight);
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 period = static_cast<Uint64>(static_cast<double>(frequency) / rate);
    Uint64 next = SDL_GetPerformanceCounter(), lastLook = next;
    for (uint32_t n = 0; !g_stop; ++n) {
        if (!rateFile.empty() && next - lastLook > frequency / 2) {
            lastLook = next;
            std::ifstream in(rateFile);
            double wanted = 0;
            if (in >> wanted && wanted > 0 && wanted <= 1000)
                period = static_cast<Uint64>(static_cast<double>(frequency) / wanted);
        }
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT)
                g_stop = 1;
        // A frame of its own each time, as a game's would be.
        std::fill(frame.begin(), frame.end(), 0x204060u + (n & 0xFFu));
        SDL_UpdateTexture(texture, nullptr, frame.data(), kWidth * 4);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        next += period;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (next > now)
            SDL_Delay(static_cast<Uint32>((next - now) * 1000 / frequency));
        else
            next = now;
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
