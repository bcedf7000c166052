/*
 * Keeps a procedure and a user pointer for each window handle in one map. DispatchWindowMessage
 * looks up the current procedure and calls it, or the default one when there is none. The two
 * values are set independently, and ForgetWindow removes both.
 */
#include "engine/app/WindowProcedure.h"

#include <map>

namespace Engine {

namespace {

struct WindowEntry {
    WindowProcedure mProcedure = nullptr;
    void* mUserData = nullptr;
};

std::map<WindowHandle, WindowEntry>& Windows()
{
    static std::map<WindowHandle, WindowEntry> windows;
    return windows;
}

} // namespace

WindowProcedure SetWindowProcedure(WindowHandle window, WindowProcedure procedure)
{
    // Creates the entry for a window not seen before, whose previous procedure is then null.
    WindowEntry& entry = Windows()[window];
    WindowProcedure previous = entry.mProcedure;
    entry.mProcedure = procedure;
    return previous;
}

WindowProcedure GetWindowProcedure(WindowHandle window)
{
    // Looks up with find, so that asking about an unknown window adds no entry.
    auto it = Windows().find(window);
    return it == Windows().end() ? nullptr : it->second.mProcedure;
}

intptr_t CallWindowProcedure(
    WindowProcedure procedure, WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    if (procedure == nullptr)
        return DefaultWindowProcedure(window, message, wparam, lparam);
    return procedure(window, message, wparam, lparam);
}

intptr_t DefaultWindowProcedure(WindowHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

intptr_t DispatchWindowMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    // The procedure is fetched anew for each message, so a replacement takes effect with the next
    // one.
    return CallWindowProcedure(GetWindowProcedure(window), window, message, wparam, lparam);
}

void SetWindowUserData(WindowHandle window, void* data) { Windows()[window].mUserData = data; }

void* GetWindowUserData(WindowHandle window)
{
    auto it = Windows().find(window);
    return it == Windows().end() ? nullptr : it->second.mUserData;
}

void ForgetWindow(WindowHandle window) { Windows().erase(window); }

} // namespace Engine
