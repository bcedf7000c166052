#include "platform/sdl/SdlMemory.h"

#include "platform/PixelMemory.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace platform::sdl {
namespace {

// Every block starts with its size, as SDL frees and resizes without giving it. The header keeps
// the heap's 16-byte alignment for what follows.
struct alignas(16) BlockHeader {
    size_t bytes;
};
constexpr size_t kHeader = sizeof(BlockHeader);

bool gRouted = false;

BlockHeader* HeaderOf(void* memory) { return reinterpret_cast<BlockHeader*>(static_cast<char*>(memory) - kHeader); }

void* Allocate(size_t size)
{
    if (size > static_cast<size_t>(-1) - kHeader)
        return nullptr;
    const size_t bytes = size + kHeader;
    void* block = nullptr;
    if (UsesLargePages(bytes)) {
        try {
            block = AllocatePixelMemory(bytes);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    } else {
        block = std::malloc(bytes);
        if (block == nullptr)
            return nullptr;
    }
    static_cast<BlockHeader*>(block)->bytes = bytes;
    return static_cast<char*>(block) + kHeader;
}

void Free(void* memory)
{
    if (memory == nullptr)
        return;
    BlockHeader* header = HeaderOf(memory);
    if (UsesLargePages(header->bytes))
        FreePixelMemory(header, header->bytes);
    else
        std::free(header);
}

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
    if (size > static_cast<size_t>(-1) - kHeader)
        return nullptr;
    BlockHeader* header = HeaderOf(memory);
    const size_t oldBytes = header->bytes;
    const size_t newBytes = size + kHeader;
    if (!UsesLargePages(oldBytes) && !UsesLargePages(newBytes)) {
        auto* moved = static_cast<BlockHeader*>(std::realloc(header, newBytes));
        if (moved == nullptr)
            return nullptr;
        moved->bytes = newBytes;
        return reinterpret_cast<char*>(moved) + kHeader;
    }
    void* resized = Allocate(size);
    if (resized == nullptr)
        return nullptr;
    std::memcpy(resized, memory, std::min(oldBytes, newBytes) - kHeader);
    Free(memory);
    return resized;
}

} // namespace

bool RouteSdlMemoryThroughPixelMemory()
{
    if (!gRouted && SDL_GetNumAllocations() == 0)
        gRouted = SDL_SetMemoryFunctions(Allocate, AllocateZeroed, Resize, Free) == 0;
    return gRouted;
}

} // namespace platform::sdl
