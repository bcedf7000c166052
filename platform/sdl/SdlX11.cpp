/*
 * Gets the Xlib display and window handle out of SDL, then asks the X server for a window's size
 * or resizes the window without SDL. When SDL yields no X11 handle, or the build has no X11
 * support, the size falls back to SDL's own and the covering does nothing.
 */
#include "platform/sdl/SdlX11.h"

#include <atomic>

#if defined(BRAKKEN_X11)
#include <SDL_syswm.h>
#endif

namespace platform::sdl {

#if defined(BRAKKEN_X11) && defined(SDL_VIDEO_DRIVER_X11)
namespace {

bool X11Window(SDL_Window* window, Display*& display, ::Window& handle)
{
    SDL_SysWMinfo info;
    // SDL reads the version before it fills the structure, so this must come before the query.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    handle = info.info.x11.window;
    return display != nullptr;
}

// A window manager that follows the desktop conventions names its check window on the root.
bool WindowManagerRuns(Display* display)
{
    // True means the atom is looked up, not created; None shows that no client has ever used the
    // name.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                           &type, &format, &count, &after, &data)
            == Success
        && data != nullptr && count > 0;
    if (data)
        XFree(data);
    return named;
}

} // namespace
#endif

namespace {
std::atomic<int> gShownSizeRequests{0};
}

int ShownWindowSizeRequests() { return gShownSizeRequests.load(std::memory_order_relaxed); }

WindowSize ShownWindowSize(SDL_Window* window)
{
    WindowSize size;
    SDL_GetWindowSize(window, &size.width, &size.height);
#if defined(BRAKKEN_X11) && defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    ::Window handle = 0;
    if (!X11Window(window, display, handle))
        return size;
    // Counted just before the question goes out, so calls answered by SDL alone don't raise the
    // number.
    gShownSizeRequests.fetch_add(1, std::memory_order_relaxed);
    XWindowAttributes attributes;
    // A failed query or an empty size keeps the size SDL gave above.
    if (XGetWindowAttributes(display, handle, &attributes) != 0 && attributes.width > 0 && attributes.height > 0)
        size = {attributes.width, attributes.height};
#endif
    return size;
}

void CoverDisplayWithoutWindowManager(SDL_Window* window)
{
#if defined(BRAKKEN_X11) && defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    ::Window handle = 0;
    SDL_Rect bounds;
    if (!X11Window(window, display, handle) || WindowManagerRuns(display)
        || SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0)
        return;
    XMoveResizeWindow(
        display, handle, bounds.x, bounds.y, static_cast<unsigned>(bounds.w), static_cast<unsigned>(bounds.h));
    // Xlib buffers requests; flushing sends the resize now, without waiting for the server to
    // carry it out.
    XFlush(display);
#else
    (void)window;
#endif
}

} // namespace platform::sdl
