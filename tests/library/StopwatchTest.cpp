/*
 * Drives Stopwatch and FrameStopwatch with a hand-moved clock, so that elapsed ticks can be
 * compared exactly, and ends with one run on the real counter. The clock and the tick source are
 * process-wide settings, which the fixture installs before each of its tests and puts back
 * afterwards.
 */
#include "library/Stopwatch.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

using tovak::Stopwatch;

class StopwatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetClock(&mClock);
        Stopwatch::use_tick_source(Stopwatch::TickSource::performance_counter);
    }
    void TearDown() override
    {
        Stopwatch::use_tick_source(Stopwatch::TickSource::automatic);
        // mClock is a member of the fixture, so the platform must drop its pointer before the
        // fixture is destroyed.
        platform::SetClock(nullptr);
    }
    platform::ManualClock mClock{5000000};
};

TEST_F(StopwatchTest, CountsTicksOfTheChosenCounter)
{
    EXPECT_EQ(Stopwatch::frequency(), 1000000u);
    Stopwatch watch;
    mClock.AdvanceMicroseconds(1500);
    EXPECT_EQ(watch.elapsed_ticks(), 1500u);
    // At 1000000 ticks per second, 1500 ticks are 0.0015 seconds.
    EXPECT_DOUBLE_EQ(watch.elapsed_seconds(), 0.0015);

    // restart(v) continues as if v ticks had passed; restart(0) starts over.
    watch.restart(200);
    mClock.AdvanceMicroseconds(50);
    EXPECT_EQ(watch.elapsed_ticks(), 250u);
    watch.restart();
    EXPECT_EQ(watch.elapsed_ticks(), 0u);

    // start(offset) moves the start point forward.
    watch.start(100);
    mClock.AdvanceMicroseconds(300);
    // The start point lies 100 ticks ahead, so 300 ticks later 200 have elapsed.
    EXPECT_EQ(watch.elapsed_ticks(), 200u);
}

TEST_F(StopwatchTest, PauseFreezesTheElapsedValue)
{
    Stopwatch watch;
    mClock.AdvanceMicroseconds(40);
    watch.pause();
    mClock.AdvanceMicroseconds(1000);
    EXPECT_TRUE(watch.paused());
    EXPECT_EQ(watch.elapsed_ticks(), 40u);
    watch.resume();
    mClock.AdvanceMicroseconds(2);
    // The 1000 ticks spent paused are left out: 40 before the pause plus 2 after it.
    EXPECT_EQ(watch.elapsed_ticks(), 42u);
}

TEST_F(StopwatchTest, MillisecondTicksWhenThereIsNoFinerCounter)
{
    Stopwatch::use_tick_source(Stopwatch::TickSource::milliseconds);
    EXPECT_EQ(Stopwatch::frequency(), 1000u);
    Stopwatch watch;
    mClock.AdvanceMilliseconds(7);
    EXPECT_EQ(watch.elapsed_ticks(), 7u);
}

TEST_F(StopwatchTest, FrameStopwatchReadsThePerformanceCounter)
{
    EXPECT_EQ(tovak::FrameStopwatch::frequency(), 1000000u);
    tovak::FrameStopwatch watch;
    mClock.AdvanceMicroseconds(33);
    EXPECT_EQ(watch.elapsed_ticks(), 33u);
    watch.restart(10);
    EXPECT_EQ(watch.elapsed_ticks(), 10u);
}

} // namespace

namespace {

// The real counter chosen by the processor identification: it runs and never goes back.
TEST(StopwatchAutomaticTest, RealCounterRunsForward)
{
    tovak::Stopwatch::use_tick_source(tovak::Stopwatch::TickSource::automatic);
    EXPECT_GE(tovak::Stopwatch::frequency(), 1000u);
    const uint64_t first = tovak::Stopwatch::now();
    const uint64_t second = tovak::Stopwatch::now();
    // Two readings may fall on the same tick, so equality is accepted.
    EXPECT_GE(second, first);
}

} // namespace
