#include "platform/PixelMemory.h"

#include "platform/FrameBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

constexpr size_t kMiB = size_t{1} << 20;

TEST(PixelMemory, OnlyBlocksThatFillMostOfWholeLargePagesTakeThem)
{
    struct Case {
        size_t bytes;
        bool large;
    };
    const Case cases[] = {
        {0, false},
        {4096, false},
        {kMiB, false}, // half a large page would go unused
        {1600 * 1000, false}, // more than a quarter of it would go unused
        {1700 * 1000, true},
        {800 * 600 * 4, true}, // a presented frame
        {2 * kMiB, true},
        {2 * kMiB + 1, false}, // almost a whole second page unused
        {(1280 * 4 + 16) * 1024, true}, // a desktop-sized surface
        {8 * kMiB, true},
        {static_cast<size_t>(-1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsesLargePages(c.bytes), c.large) << c.bytes << " bytes";
}

TEST(PixelMemory, BlocksOfHalfAMegabyteOrMoreComeFromTheSystem)
{
    struct Case {
        size_t bytes;
        bool system;
    };
    const Case cases[] = {
        {0, false},
        {kMiB / 2 - 1, false},
        {kMiB / 2, true}, // in small pages
        {(800 * 2 + 16) * 600, true}, // a 16-bit screen
        {(1024 * 4 + 16) * 768, true}, // a desktop of 1024 x 768, which fits large pages badly
        {800 * 600 * 4, true}, // in large pages
        {static_cast<size_t>(-1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FromSystem(c.bytes), c.system) << c.bytes << " bytes";
}

TEST(PixelMemory, LargeBlocksAreAlignedZeroedAndWritableToTheirEnd)
{
    const size_t bytes = 800 * 600 * 4;
    auto* block = static_cast<uint8_t*>(AllocatePixelMemory(bytes));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % (2 * kMiB), 0u);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[bytes - 1], 0);
    block[0] = 1;
    block[bytes - 1] = 2;
    EXPECT_EQ(block[0] + block[bytes - 1], 3);
    FreePixelMemory(block, bytes);
    FreePixelMemory(nullptr, bytes);
}

TEST(PixelMemory, PicturesKeepTheirPixelsWhenTheyGrowShrinkAndAreCopied)
{
    PixelVector<uint32_t> picture(64, 7u);
    picture.resize(800 * 600, 9u); // from the heap into large pages
    EXPECT_EQ(picture[63], 7u);
    EXPECT_EQ(picture.back(), 9u);

    PixelVector<uint32_t> copy = picture;
    EXPECT_EQ(copy, picture);
    PixelVector<uint32_t> other(16, 1u);
    other.swap(copy);
    EXPECT_EQ(other.size(), picture.size());
    EXPECT_EQ(copy.size(), 16u);

    picture.resize(32);
    picture.shrink_to_fit(); // back onto the heap
    EXPECT_EQ(picture[31], 7u);
}

// Pages of `block` that are in memory.
size_t ResidentPages(const void* block, size_t bytes)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in((bytes + page - 1) / page);
    if (mincore(const_cast<void*>(block), bytes, in.data()) != 0)
        return static_cast<size_t>(-1);
    size_t count = 0;
    for (unsigned char each : in)
        count += each & 1;
    return count;
}

TEST(PixelMemory, ZeroPicturesAreZeroAndLeaveFreshSystemBlocksUntouched)
{
    const size_t desktop = (1024 * 4 + 16) * 768 / 4; // not in large pages
    for (const size_t count : {size_t{0}, size_t{100}, size_t{800 * 600}, size_t{1280 * 1024}, desktop}) {
        PixelVector<uint32_t> picture(16, 5u); // a block with other pixels is never reused
        AssignZeroPixels(picture, count);
        ASSERT_EQ(picture.size(), count);
        if (count == 0)
            continue;
        if (FromSystem(count * 4)) { // nothing has touched it: the system's zeroes are enough
            EXPECT_EQ(ResidentPages(picture.data(), count * 4), 0u) << count;
        }
        EXPECT_EQ(picture.front() | picture[count / 2] | picture.back(), 0u) << count;
        picture.back() = 1;
    }
    PixelVector<uint8_t> bytes(64, 3);
    AssignZeroPixels(bytes, 48);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), 48);
}

// Whether the mapping that holds `block` is advised to take large pages (its "hg" flag), read
// from the process's memory map; false when the block is in none.
bool AdvisedLarge(const void* block)
{
    std::ifstream maps("/proc/self/smaps");
    const auto address = reinterpret_cast<uintptr_t>(block);
    std::string line;
    bool inside = false;
    while (std::getline(maps, line)) {
        uintptr_t start = 0, end = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> start >> dash >> end && dash == '-') {
            inside = start <= address && address < end;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return (line + " ").find(" hg ") != std::string::npos;
    }
    return false;
}

TEST(PixelMemory, FramesOnTheirWayToTheWindowTakeSmallPagesOnly)
{
    const size_t bytes = 800 * 600 * 4;
    void* large = AllocatePixelMemory(bytes);
    void* small = AllocatePixelMemory(bytes, Pages::SmallOnly);
    EXPECT_TRUE(AdvisedLarge(large));
    EXPECT_FALSE(AdvisedLarge(small));
    EXPECT_EQ(ResidentPages(small, bytes), 0u); // from the system, zero and untouched
    static_cast<uint8_t*>(small)[bytes - 1] = 1;
    FreePixelMemory(large, bytes);
    FreePixelMemory(small, bytes, Pages::SmallOnly);

    for (const uint32_t fill : {0u, 0x204060u}) {
        const FrameBuffer frame(800, 600, fill);
        EXPECT_FALSE(AdvisedLarge(frame.pixels.data())) << fill;
        EXPECT_EQ(frame.pixels.front() | frame.pixels.back(), fill) << fill;
    }
}

#if defined(__SANITIZE_ADDRESS__)
TEST(PixelMemoryDeathTest, AWritePastTheEndOfASystemBlockStopsASanitizedBuild)
{
    for (const size_t bytes : {size_t{800 * 600 * 4}, kMiB / 2 + 100}) { // large pages, small ones
        auto* block = static_cast<volatile uint8_t*>(AllocatePixelMemory(bytes));
        EXPECT_DEATH(block[bytes] = 1, "use-after-poison") << bytes;
        FreePixelMemory(const_cast<uint8_t*>(block), bytes);
    }
}
#endif

} // namespace
