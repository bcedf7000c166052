#pragma once
// A window message held back by the window procedure until the main loop replays it, so that
// input reaches the widgets in loop time and never from inside the message pump.
#include "platform/DirectDrawTypes.h"

#include <cstdint>

namespace Engine {

using WindowHandle = platform::dd::WindowHandle;

struct DeferredMessage {
    WindowHandle mHWnd = nullptr;
    uint32_t mMessage = 0;
    uint32_t mWParam = 0;
    int32_t mLParam = 0;
};

} // namespace Engine
