#pragma once

namespace platform::sdl {

// Hands SDL's memory requests to the pixel memory (platform/PixelMemory.h), so the pictures SDL
// keeps of its own (the streaming texture of the presented frame) take large pages as the
// display's surfaces do. The blocks stay the C library's, for the system libraries that free
// what SDL hands them. Only possible before SDL has allocated anything: later calls, and calls
// after SDL's first allocation, change nothing. True when SDL uses it.
bool RouteSdlMemoryThroughPixelMemory();

} // namespace platform::sdl
