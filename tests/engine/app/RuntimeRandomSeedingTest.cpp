// The application seeds the run-time library's generator at start-up.
#include "AppBaseFixture.h"
#include "DemoFixture.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "tests/engine/toolbox/RuntimeRandomDraws.h"

#include <cstdio>
#include <string>
#include <vector>

namespace apptest {
namespace {

TEST_F(AppBaseTest, StartUpSeedsTheMainThreadsGeneratorWithTheTickCount)
{
    // A known seed goes in first: the draws after Init can match the tick count's sequence only if
    // Init seeded again.
    Engine::SeedRuntimeRand(1);
    TestApp& app = MakeApp();
    app.Init();
    const std::vector<int> seeded = Take(3);
    // The test does not advance the clock in between, so this is meant to be the reading Init
    // used.
    Engine::SeedRuntimeRand(mClock.Ticks());
    EXPECT_EQ(seeded, Take(3));
}

TEST_F(AppBaseTest, WhileADemoIsRecordedEveryClockSeedIsTheDemosOwn)
{
    const std::string demo = ::testing::TempDir() + "seeded.dmo";
    TestApp& app = MakeApp();
    StartHeadless(app, "-record \"-demofile=" + demo + "\"");
    const uint32_t seed = static_cast<uint32_t>(app.mRandomSeed);
    const std::vector<int> drawn = Take(3);
    Engine::SeedRuntimeRand(seed);
    EXPECT_EQ(drawn, Take(3)) << "the application seeds with the demo's seed";
    // Moves the clock away from its start-up reading, so a seed taken from it would no longer
    // equal the demo's.
    mClock.AdvanceMilliseconds(777);
    EXPECT_EQ(Engine::RuntimeRandClockSeed(mClock.Ticks()), seed) << "so does a game made later";
    // Destroying the application ends the recording, after which the value passed in comes back
    // unchanged.
    mApp.reset();
    EXPECT_EQ(Engine::RuntimeRandClockSeed(1234), 1234u) << "without a demo the clock's reading stands";
    std::remove(demo.c_str());
}

} // namespace
} // namespace apptest
