// The run-time library's generator: its known sequence and per-thread state.
#include "engine/toolbox/RuntimeRandom.h"

#include "RuntimeRandomDraws.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace apptest {
namespace {

TEST(RuntimeRandomTest, SeedOneGivesTheKnownSequenceOnEveryThread)
{
    const std::vector<int> known = {41, 18467, 6334, 26500, 19169};
    std::vector<int> fresh;
    std::thread([&fresh] { fresh = Take(5); }).join(); // a new thread starts as if seeded with 1
    EXPECT_EQ(fresh, known);
    Engine::SeedRuntimeRand(1);
    EXPECT_EQ(Take(5), known);
    Engine::SeedRuntimeRand(0x12345678u);
    for (int value : Take(1000)) {
        EXPECT_GE(value, 0);
        EXPECT_LE(value, Engine::kRuntimeRandMax);
    }
}

TEST(RuntimeRandomTest, SeedingWithTheStateTakenGoesOnAsIfNothingWasDrawnInBetween)
{
    Engine::SeedRuntimeRand(1);
    Take(2);
    const uint32_t state = Engine::RuntimeRandState();
    Take(7);
    Engine::SeedRuntimeRand(state);
    EXPECT_EQ(Take(3), (std::vector<int>{6334, 26500, 19169}));
}

} // namespace
} // namespace apptest
