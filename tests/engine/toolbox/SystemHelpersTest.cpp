/*
 * Covers several small engine helpers: aspect ratios, the random generator, system checks, the
 * timer and the recursive lock. The random generator, the nesting depth and the clock are shared
 * by the whole process, so tests that use them set or restore a known state. Time comes from a
 * manual clock and lock ownership is probed from a second thread, which keeps the results
 * independent of timing.
 */
#include "engine/toolbox/AspectRatio.h"
#include "engine/toolbox/CriticalSection.h"
#include "engine/toolbox/HighResTimer.h"
#include "engine/toolbox/MersenneTwister.h"
#include "engine/toolbox/SystemChecks.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace {

TEST(AspectRatioTest, ReducesByTheGreatestCommonDivisor)
{
    // 800 and 600 share the divisor 200, giving 4:3. With one zero the other number is the
    // divisor, so 7:0 becomes 1:0; with two zeros the pair is stored as it is.
    const struct {
        int a, b, numerator, denominator;
    } cases[] = {
        {800, 600, 4, 3},
        {1920, 1080, 16, 9},
        {7, 0, 1, 0},
        {0, 5, 0, 1},
        {0, 0, 0, 0}, // nothing to divide by
        {5, 7, 5, 7},
    };
    for (const auto& c : cases) {
        Engine::AspectRatio ratio;
        ratio.Set(c.a, c.b);
        EXPECT_EQ(ratio.mNumerator, c.numerator) << c.a << ":" << c.b;
        EXPECT_EQ(ratio.mDenominator, c.denominator) << c.a << ":" << c.b;
    }
    const Engine::AspectRatio fresh;
    EXPECT_EQ(fresh.mNumerator, 1);
    EXPECT_EQ(fresh.mDenominator, 1);
}

TEST(AspectRatioTest, Narrower)
{
    EXPECT_TRUE(Engine::AspectRatio(4, 3).IsNarrowerThan(Engine::AspectRatio(16, 9)));
    EXPECT_FALSE(Engine::AspectRatio(16, 9).IsNarrowerThan(Engine::AspectRatio(4, 3)));
    EXPECT_FALSE(Engine::AspectRatio(4, 3).IsNarrowerThan(Engine::AspectRatio(4, 3)));
    // A zero denominator must not count as narrow, nor cause a division by zero.
    EXPECT_FALSE(Engine::AspectRatio(7, 0).IsNarrowerThan(Engine::AspectRatio(4, 3)));
}

TEST(MersenneTwisterTest, SeedingAndOutput)
{
    // Seed 0 is replaced by 4357, so both seeds must leave the same state.
    Engine::SeedRandom(0);
    const auto zeroState = Engine::GlobalRandom().State();
    Engine::SeedRandom(4357);
    EXPECT_EQ(Engine::GlobalRandom().State(), zeroState);
    // An index at the end of the state means that the next draw must first generate a new block.
    EXPECT_EQ(Engine::GlobalRandom().Index(), Engine::MersenneTwister::kStateSize);

    // Apart from the seed 0, seeding and output are those of the standard generator.
    for (uint32_t seed : {4357u, 1u, 5489u, 0xFFFFFFFFu}) {
        Engine::MersenneTwister generator(seed);
        std::mt19937 reference(seed);
        // The state holds 624 words, so 1300 draws run through two full blocks and into a third.
        for (int i = 0; i < 1300; ++i)
            ASSERT_EQ(generator.Next(), reference()) << seed << " #" << i;
    }
}

TEST(SystemChecksTest, FixedAnswersAndNestingDepth)
{
    EXPECT_FALSE(Engine::IsWindows9x());
    EXPECT_TRUE(Engine::IsWindowsVistaOrLater());
    // True lowers the depth and false raises it; the new depth is returned. This first call also
    // shows that the count starts from 0.
    const int start = Engine::AdjustNestingDepth(true); // never below 0
    EXPECT_EQ(start, 0);
    EXPECT_EQ(Engine::AdjustNestingDepth(false), 1);
    EXPECT_EQ(Engine::AdjustNestingDepth(false), 2);
    EXPECT_EQ(Engine::AdjustNestingDepth(true), 1);
    EXPECT_EQ(Engine::AdjustNestingDepth(true), 0);
    EXPECT_EQ(Engine::AdjustNestingDepth(true), 0);
}

TEST(HighResTimerTest, MeasuresMilliseconds)
{
    platform::ManualClock clock;
    platform::SetClock(&clock);
    Engine::HighResTimer timer;
    EXPECT_EQ(timer.GetDuration(), 0.0);
    timer.Start();
    // 2500 and 500 microseconds add up to 3 ms; the 100 ms that pass after Stop must not count.
    clock.AdvanceMicroseconds(2500);
    EXPECT_DOUBLE_EQ(timer.GetDuration(), 2.5);
    clock.AdvanceMicroseconds(500);
    timer.Stop();
    clock.AdvanceMilliseconds(100);
    EXPECT_DOUBLE_EQ(timer.GetDuration(), 3.0);
    EXPECT_FALSE(timer.IsRunning());
    // The clock is a local object, so it must be uninstalled before it goes out of scope.
    platform::SetClock(nullptr);
}

TEST(CriticalSectionTest, RecursiveAndReleasedOnEveryExit)
{
    Engine::CriticalSection section;
    {
        Engine::CriticalSectionLock outer(section);
        Engine::CriticalSectionLock inner(section); // the holder may enter again
        bool otherGotIt = true;
        // The attempt needs another thread, because the holder itself would be let in again.
        // TryEnter returns at once, so join cannot hang on the held section.
        std::thread([&] {
            otherGotIt = section.TryEnter();
            if (otherGotIt)
                section.Leave();
        }).join();
        EXPECT_FALSE(otherGotIt);
    }
    try {
        Engine::CriticalSectionLock lock(section);
        // Unwinding destroys the lock object, which must leave the section just as a normal exit
        // does.
        throw 1;
    } catch (int) {
    }
    bool free = false;
    // Success here shows that both nested entries and the one ended by the exception were given
    // back.
    std::thread([&] {
        free = section.TryEnter();
        if (free)
            section.Leave();
    }).join();
    EXPECT_TRUE(free);
}

} // namespace
