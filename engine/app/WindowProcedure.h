#pragma once
// The window procedures of the program's windows and their user data: the engine's application
// installs its procedure on its windows, and a layer above may replace it while keeping the
// previous one to call on. Main thread only.
#include "engine/app/DeferredMessage.h"

#include <cstdint>

namespace Engine {

using WindowProcedure = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Replaces the procedure of a window; returns the one it had (null when none).
WindowProcedure SetWindowProcedure(WindowHandle window, WindowProcedure procedure);
WindowProcedure GetWindowProcedure(WindowHandle window);
// Calls `procedure`, or the default processing when it is null.
intptr_t CallWindowProcedure(
    WindowProcedure procedure, WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// The system's own handling of a message: nothing that the program needs (the platform layer
// already turns Alt+F4 into a close request, and windows are never destroyed by it).
intptr_t DefaultWindowProcedure(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Hands a message to the window's current procedure.
intptr_t DispatchWindowMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// The pointer kept with a window (the application that owns it).
void SetWindowUserData(WindowHandle window, void* data);
void* GetWindowUserData(WindowHandle window);

// Drops the procedure and user data of a window that is going away.
void ForgetWindow(WindowHandle window);

} // namespace Engine
