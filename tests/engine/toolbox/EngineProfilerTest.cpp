/*
 * Drives the profiler with a hand-moved clock so that its text report can be compared exactly. The
 * fixture installs the tick source before each test, and tests then begin, queue start and stop
 * events at chosen times, end, and read the results. The profiler is reached through static calls,
 * so its state outlives a test and TearDown has to put it back.
 */
#include "engine/toolbox/Profiler.h"

#include <gtest/gtest.h>

namespace {

uint64_t gTicks = 0;
uint64_t ReadTestTicks() { return gTicks; }

// Ticks come from a counter the test moves, at 1000 ticks per millisecond.
class EngineProfilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gTicks = 1000000;
        Engine::Profiler::SetTickSource(&ReadTestTicks, 1000000);
    }
    void TearDown() override
    {
        // A test that stops early can leave the profiler running; it is ended while the test's
        // tick source is still installed.
        if (Engine::Profiler::IsRunning())
            Engine::Profiler::End();
        Engine::Profiler::SetTickSource(nullptr, 0);
    }
    static void Event(const char* name, bool start, uint64_t atMs)
    {
        // Times are relative to the starting tick count: 20 ms gives 1000000 + 20 * 1000 =
        // 1020000.
        gTicks = 1000000 + atMs * 1000;
        Engine::Profiler::AddEvent(name, start);
    }
};

TEST_F(EngineProfilerTest, ReportOfNestedAndRepeatedEvents)
{
    Engine::Profiler::Begin();
    EXPECT_TRUE(Engine::Profiler::IsRunning());
    Event("draw", true, 0);
    Event("Draw", true, 5); // the same name: counts a call, but only the outer pair is timed
    Event("DRAW", false, 10);
    Event("draw", false, 20);
    Event("update", true, 20);
    Event("nothing", false, 25); // no record of that name: ignored
    Event("update", false, 30);
    Event("update", true, 40);
    Event("update", false, 70);
    gTicks = 1000000 + 100 * 1000;
    Engine::Profiler::End();
    EXPECT_FALSE(Engine::Profiler::IsRunning());
    EXPECT_DOUBLE_EQ(Engine::Profiler::TotalMilliseconds(), 100.0);
    // The outer draw pair lasts 20 ms, and two calls make the average 10. The update pairs last 10
    // and 30 ms: 40 in total, 20 on average, 30 at longest.
    EXPECT_EQ(Engine::Profiler::GetResults(),
        "Total Time: 100.00\n"
        "draw (2 calls, %20.00 time): 20.00 (10.00 avg, 20.00 longest)\n"
        "update (2 calls, %40.00 time): 40.00 (20.00 avg, 30.00 longest)\n");
}

TEST_F(EngineProfilerTest, IdleProfilerTakesNoEvents)
{
    Engine::Profiler::Begin(true); // cleared, not running
    EXPECT_FALSE(Engine::Profiler::IsRunning());
    Event("draw", true, 0);
    Event("draw", false, 10);
    Engine::Profiler::End();
    // The total still runs from Begin to End, here 10 ms, although neither event was recorded.
    EXPECT_EQ(Engine::Profiler::GetResults(), "Total Time: 10.00\n"); // no records
}

TEST_F(EngineProfilerTest, ScopesQueueMatchingEvents)
{
    Engine::Profiler::Begin();
    {
        Engine::ProfilerScope scope("frame");
        gTicks += 4000;
    }
    Engine::Profiler::End();
    EXPECT_EQ(Engine::Profiler::GetResults(),
        "Total Time: 4.00\n"
        "frame (1 calls, %100.00 time): 4.00 (4.00 avg, 4.00 longest)\n");
}

} // namespace
