// SDL's allocations through the pixel memory: blocks keep their bytes while they move between
// the heap and large pages, and stay blocks the C library can free. CTest runs each test in a process of its own, where
// SDL has allocated nothing before; run together with other tests of SDL, the routing can come too late.
#include "platform/sdl/SdlMemory.h"

#include "platform/PixelMemory.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdint>
#include <cstdlib>

namespace platform::sdl {
namespace {

TEST(SdlMemory, BlocksKeepTheirBytesAcrossTheHeapAndLargePages)
{
    if (!RouteSdlMemoryThroughPixelMemory())
        GTEST_SKIP() << "SDL allocated before this test";
    const size_t large = 800 * 600 * 4;
    ASSERT_TRUE(UsesLargePages(large));
    // Other tests of the same process may keep blocks of their own.
    const int allocations = SDL_GetNumAllocations();

    auto* bytes = static_cast<uint8_t*>(SDL_malloc(16));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<uint8_t>(i + 1);
    bytes = static_cast<uint8_t*>(SDL_realloc(bytes, 64)); // heap to heap
    ASSERT_NE(bytes, nullptr);
    bytes = static_cast<uint8_t*>(SDL_realloc(bytes, large)); // heap to large pages
    ASSERT_NE(bytes, nullptr);
    bytes[large - 1] = 0xAB;
    bytes = static_cast<uint8_t*>(SDL_realloc(bytes, 8)); // back onto the heap
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(bytes[i], i + 1);
    SDL_free(bytes);

    auto* zeroed = static_cast<uint8_t*>(SDL_calloc(large / 4, 4));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(zeroed[0] | zeroed[large / 2] | zeroed[large - 1], 0);
    SDL_free(zeroed);
    SDL_free(nullptr);
    EXPECT_EQ(SDL_calloc(static_cast<size_t>(-1) / 2, 4), nullptr);
    EXPECT_EQ(SDL_GetNumAllocations(), allocations);
}

// Xlib frees the picture of a window without shared memory, which SDL allocated, with free().
TEST(SdlMemory, TheCLibraryFreesWhatSdlAllocated)
{
    if (!RouteSdlMemoryThroughPixelMemory())
        GTEST_SKIP() << "SDL allocated before this test";
    const size_t large = 800 * 600 * 4;
    for (const size_t size : {size_t{24}, large}) {
        auto* block = static_cast<uint8_t*>(SDL_malloc(size));
        ASSERT_NE(block, nullptr);
        block[0] = 1;
        block[size - 1] = 2;
        if (size == large) { // aligned to large pages, as the routing is for
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % (uintptr_t{2} << 20), 0u);
        }
        block = static_cast<uint8_t*>(std::realloc(block, size + 16));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block[0], 1);
        std::free(block);
    }
}

} // namespace
} // namespace platform::sdl
