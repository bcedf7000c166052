/*
 * Checks that NewGuid hands out queued identifiers in order before it makes random ones, and that
 * clearing drops the queue.
 */
#include "platform/Guid.h"

#include <gtest/gtest.h>

namespace {

TEST(Guid, GivenBytesComeFirstInOrderThenRandomOnes)
{
    platform::GuidBytes first{};
    platform::GuidBytes second{};
    // The two patterns, 00 to 0F and F0 to FF, share no byte, so swapped or mixed results would
    // show.
    for (int i = 0; i < 16; ++i) {
        first[i] = static_cast<uint8_t>(i);
        second[i] = static_cast<uint8_t>(0xF0 + i);
    }
    platform::GiveGuids({first, second});
    EXPECT_EQ(platform::NewGuid(), first);
    EXPECT_EQ(platform::NewGuid(), second);
    // Random identifiers differ from each other (a repeat of 128 random bits does not happen).
    platform::GuidBytes a = platform::NewGuid();
    platform::GuidBytes b = platform::NewGuid();
    EXPECT_NE(a, b);
    EXPECT_NE(a, platform::GuidBytes{});
}

TEST(Guid, ClearingDropsTheQueue)
{
    platform::GuidBytes given{};
    given.fill(7);
    platform::GiveGuids({given, given});
    platform::ClearGivenGuids();
    EXPECT_NE(platform::NewGuid(), given);
}

} // namespace
