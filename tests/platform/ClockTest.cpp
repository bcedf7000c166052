#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <thread>

namespace {

TEST(ManualClock, AdvancesOnlyWhenToldAndWhenSleptOn)
{
    platform::ManualClock clock(5000);
    EXPECT_EQ(clock.Ticks(), 5u);
    clock.Sleep(10);
    EXPECT_EQ(clock.Ticks(), 15u);
    EXPECT_EQ(clock.PerformanceCounter(), 15000);
    EXPECT_EQ(clock.PerformanceFrequency(), 1000000);
}

TEST(ClockInstall, ManualClockReplacesAndRestoresSystemClock)
{
    platform::ManualClock clock;
    platform::SetClock(&clock);
    EXPECT_EQ(&platform::GetClock(), &clock);
    platform::SetClock(nullptr);
    EXPECT_NE(&platform::GetClock(), &clock);
}

// A thread that sleeps on the system clock asks for the least timer slack, so that a run of
// one-millisecond sleeps is not stretched by the default 50 microseconds each.
TEST(SystemClock, ASleepingThreadKeepsItsSleepsExact)
{
    long before = -1, after = -1;
    std::thread sleeper([&] {
        // A new thread takes its creator's slack: start from the system's usual 50 microseconds.
        prctl(PR_SET_TIMERSLACK, 50000UL, 0UL, 0UL, 0UL);
        before = prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL);
        platform::SystemClock().Sleep(0);
        after = prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL);
    });
    sleeper.join();
    EXPECT_EQ(before, 50000);
    EXPECT_EQ(after, 1);
}

} // namespace
