#include "platform/Clock.h"

#include <gtest/gtest.h>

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

} // namespace
