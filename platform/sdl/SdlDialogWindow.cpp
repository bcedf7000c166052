/*
 * Runs a nested event loop for one dialog panel and returns when the panel has finished. Each pass
 * runs a tick that is due, repaints if something changed, then waits for one event and gives it to
 * the panel. Events of other windows are dropped, apart from close requests, which are kept with
 * any quit event and queued again after the window is destroyed.
 */
#include "platform/sdl/SdlDialogWindow.h"

#include "platform/CodePage.h"
#include "platform/sdl/SdlDialogPanel.h"
#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace platform::sdl {

namespace {

// The source surface borrows the picture's pixels without copying, so the picture has to live
// until the blit is done; SDL_FreeSurface leaves them alone. The blit only reads them, which is
// why the const_cast does no harm.
bool Present(SDL_Window* window, const FrameBuffer& picture)
{
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (target == nullptr)
        return false;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(picture.pixels.data()),
        picture.width, picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_RGB888);
    if (source == nullptr)
        return false;
    const bool shown = SDL_BlitSurface(source, nullptr, target, nullptr) == 0 && SDL_UpdateWindowSurface(window) == 0;
    SDL_FreeSurface(source);
    return shown;
}

} // namespace

bool RunDialogWindow(const std::wstring& title, DialogPanel& panel, const DialogWindowOptions& options)
{
    // Asked before the dialog's window exists, as that window may take the focus itself.
    SDL_Window* owner = SDL_GetKeyboardFocus();
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    if (options.placed) {
        x = options.x;
        y = options.y;
    } else if (owner != nullptr) {
        // Near the owner's top-left corner, as the dialog's template places it.
        SDL_GetWindowPosition(owner, &x, &y);
        x += 15;
        y += 16;
    }
    SDL_Window* window = SDL_CreateWindow(WideToUtf8(title).c_str(), x, y, panel.ClientWidth(), panel.ClientHeight(),
        SDL_WINDOW_SHOWN | SDL_WINDOW_SKIP_TASKBAR);
    if (window == nullptr) {
        std::fprintf(stderr, "%s: %s\n", WideToUtf8(title).c_str(), SDL_GetError());
        return false;
    }
    if (owner != nullptr)
        SDL_SetWindowModalFor(window, owner);
    SDL_RaiseWindow(window);
    const uint32_t id = SDL_GetWindowID(window);
    // Text input is one switch for the whole of SDL, so it is put back at the end as it was found.
    const bool textInputWasActive = SDL_IsTextInputActive() == SDL_TRUE;
    if (!textInputWasActive)
        SDL_StartTextInput();
    if (options.shown)
        options.shown(id);

    // Requests for the owner to close or the program to end wait until the dialog is gone.
    std::vector<SDL_Event> handOn;
    bool redraw = true;
    uint32_t nextTick = SDL_GetTicks() + static_cast<uint32_t>(options.tickMs);
    while (!panel.Finished()) {
        // The signed difference stays right when the millisecond counter wraps: with nextTick at
        // 0xFFFFFFFB and the counter at 5 it is 10, so the tick is due. `tick` must be set when
        // tickMs is above 0, since calling an empty std::function throws.
        if (options.tickMs > 0 && static_cast<int32_t>(SDL_GetTicks() - nextTick) >= 0) {
            // Counted from the last due time, not from now, so a late tick does not shift the
            // later ones.
            nextTick += static_cast<uint32_t>(options.tickMs);
            options.tick();
            redraw = true;
            if (panel.Finished())
                break;
        }
        if (redraw) {
            Present(window, panel.Draw());
            redraw = false;
        }
        // Sleeps for 100 ms at most, or until the next tick if that is sooner; an overdue tick
        // gives 0.
        int wait = 100;
        if (options.tickMs > 0)
            wait = std::clamp(static_cast<int>(static_cast<int32_t>(nextTick - SDL_GetTicks())), 0, wait);
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, wait) == 0)
            continue;
        if (event.type == SDL_QUIT) {
            handOn.push_back(event);
            panel.Close();
            break;
        }
        const uint32_t target = EventWindowId(event);
        if (target != id) {
            // The owner takes no input while the dialog is up; a close request still counts.
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
                handOn.push_back(event);
                panel.Close();
            }
            continue;
        }
        if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                panel.CloseRequested();
            // Any window event, such as an exposure, may mean the surface needs painting again.
            redraw = true;
            continue;
        }
        panel.HandleEvent(event);
        redraw = true;
    }

    if (!textInputWasActive)
        SDL_StopTextInput();
    SDL_DestroyWindow(window);
    if (owner != nullptr)
        SDL_RaiseWindow(owner);
    // Queued only now: pushed back inside the loop, they would be taken by the dialog again.
    for (SDL_Event& event : handOn)
        SDL_PushEvent(&event);
    return true;
}

} // namespace platform::sdl
