#include "platform/sdl/SdlBackend.h"

#include "platform/Clipboard.h"
#include "platform/MessageBox.h"
#include "platform/PlayerDialogs.h"
#include "platform/UrlOpener.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlClipboard.h"
#include "platform/sdl/SdlHints.h"
#include "platform/sdl/SdlMemory.h"
#include "platform/sdl/SdlMessageBox.h"
#include "platform/sdl/SdlPlayerDialogs.h"
#include "platform/sdl/SdlPresenter.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace platform::sdl {
namespace {

SdlBackend gBackend;
SdlMessageBox gMessageBox;
SdlPlayerDialogs gPlayerDialogs;
SdlClipboard gClipboard;
DesktopUrlOpener gUrlOpener;
bool gInstalled = false;

PixelRect ToRect(const SDL_Rect& r) { return {r.x, r.y, r.w, r.h}; }

// The OpenGL display drivers (Mesa's "*_dri.so") are unloaded when SDL closes the display,
// leaving behind blocks that only their own (then unmapped) data pointed to, which a leak
// checker reports without being able to name them. Kept loaded until the process ends, those
// blocks stay referenced. It costs nothing, as the process is ending.
void KeepDisplayDriversLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace

std::unique_ptr<Window> SdlBackend::CreateWindow(int width, int height, const std::wstring& title, std::string* error)
{
    return SdlWindow::Create(width, height, title, error);
}

std::unique_ptr<Presenter> SdlBackend::CreatePresenter(Window& window, std::string* error)
{
    auto* sdlWindow = dynamic_cast<SdlWindow*>(&window);
    if (!sdlWindow) {
        if (error)
            *error = "the SDL presentation needs a window of the SDL back end";
        return nullptr;
    }
    return std::make_unique<SdlPresenter>(*sdlWindow);
}

std::unique_ptr<AudioDevice> SdlBackend::CreateAudioDevice() { return std::make_unique<SdlAudioDevice>(); }

DesktopInfo SdlBackend::Desktop() const
{
    DesktopInfo info;
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(0, &bounds) == 0)
        info.bounds = ToRect(bounds);
    SDL_Rect usable = bounds;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        info.workArea = ToRect(usable);
    else
        info.workArea = info.bounds;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        // XRGB formats count as 32 bits, as Windows reports them.
        info.bitsPerPixel = SDL_BYTESPERPIXEL(mode.format) * 8;
        info.refreshRate = mode.refresh_rate;
    }
    return info;
}

bool InstallSdlBackend(std::string* error)
{
    if (gInstalled)
        return true;
    // The first SDL call of the program, before SDL holds any memory.
    RouteSdlMemoryThroughPixelMemory();
    SetGameHints();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error)
            *error = std::string("cannot open the display: ") + SDL_GetError();
        return false;
    }
    SetBackend(&gBackend);
    SetMessageBoxService(&gMessageBox);
    SetPlayerDialogs(&gPlayerDialogs);
    SetClipboardService(&gClipboard);
    SetUrlOpener(&gUrlOpener);
    gInstalled = true;
    return true;
}

void UninstallSdlBackend()
{
    if (!gInstalled)
        return;
    SetBackend(nullptr);
    SetMessageBoxService(nullptr);
    SetPlayerDialogs(nullptr);
    SetClipboardService(nullptr);
    SetUrlOpener(nullptr);
    KeepDisplayDriversLoaded();
    SDL_Quit();
    gInstalled = false;
}

} // namespace platform::sdl

// The D-Bus connection SDL opens (for the screen saver and input methods) is never freed by
// the system library; the leak checker of sanitized builds is told so, and nothing else.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
