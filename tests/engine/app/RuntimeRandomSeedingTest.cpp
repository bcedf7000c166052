// The application seeds the run-time library's generator at start-up.
#include "AppBaseFixture.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "tests/engine/toolbox/RuntimeRandomDraws.h"

#include <vector>

namespace apptest {
namespace {

TEST_F(AppBaseTest, StartUpSeedsTheMainThreadsGeneratorWithTheTickCount)
{
    Engine::SeedRuntimeRand(1);
    TestApp& app = MakeApp();
    app.Init();
    const std::vector<int> seeded = Take(3);
    Engine::SeedRuntimeRand(mClock.Ticks());
    EXPECT_EQ(seeded, Take(3));
}

} // namespace
} // namespace apptest
