#include "platform/sdl/SdlMemory.h"

#include "platform/PixelMemory.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace platform::sdl {
namespace {

// Every block is a plain block of the C library's heap: SDL hands some of its blocks to system
// libraries that free them themselves (the X11 picture of a window without shared memory is
// freed by Xlib), so a block must never carry anything the heap does not know about.

bool gRouted = false;

void* Allocate(size_t size) { return AllocateHeapPixelMemory(size); }

void* AllocateZeroed(size_t count, size_t size)
{
    if (size != 0 && count > static_cast<size_t>(-1) / size)
        return nullptr;
    void* memory = Allocate(count * size);
    if (memory != nullptr)
        std::memset(memory, 0, count * size);
    return memory;
}

void* Resize(void* memory, size_t size)
{
    if (memory == nullptr)
        return Allocate(size);
    if (!UsesLargePages(size))
        return std::realloc(memory, size);
    void* resized = Allocate(size);
    if (resized == nullptr)
        return nullptr;
    std::memcpy(resized, memory, std::min(malloc_usable_size(memory), size));
    std::free(memory);
    return resized;
}

void Free(void* memory) { std::free(memory); }

} // namespace

bool RouteSdlMemoryThroughPixelMemory()
{
    if (!gRouted && SDL_GetNumAllocations() == 0)
        gRouted = SDL_SetMemoryFunctions(Allocate, AllocateZeroed, Resize, Free) == 0;
    return gRouted;
}

} // namespace platform::sdl
