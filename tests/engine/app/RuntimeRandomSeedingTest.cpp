// The application seeds the run-time library's generator at start-up.
#include "AppBaseFixture.h"

#include "engine/app/toolbox/RuntimeRandom.h"

#include <vector>

namespace apptest {
namespace {

std::vector<int> Take(int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(Engine::RuntimeRand());
    return values;
}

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
