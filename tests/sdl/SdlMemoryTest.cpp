// SDL's allocations through the pixel memory: blocks keep their bytes while they move between
// the heap and large pages. CTest runs each test in a process of its own, where SDL has allocated
// nothing before; run together with other tests of SDL, the routing can come too late.
#include "platform/sdl/SdlMemory.h"

#include "platform/PixelMemory.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdint>

namespace platform::sdl {
namespace {

TEST(SdlMemory, BlocksKeepTheirBytesAcrossTheHeapAndLargePages)
{
    if (!RouteSdlMemoryThroughPixelMemory())
        GTEST_SKIP() << "SDL allocated before this test";
    const size_t large = 800 * 600 * 4;
    ASSERT_TRUE(UsesLargePages(large));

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
    EXPECT_EQ(SDL_GetNumAllocations(), 0);
}

} // namespace
} // namespace platform::sdl
