/*
 * Steps a linear congruential generator kept per thread, and separately holds one process-wide
 * demo seed that can replace a clock reading.
 */
#include "engine/toolbox/RuntimeRandom.h"

#include <atomic>

namespace Engine {

namespace {

thread_local uint32_t tState = 1;
std::atomic<bool> gDemoSeedActive{false};
std::atomic<uint32_t> gDemoSeed{0};

} // namespace

void SeedRuntimeRand(uint32_t seed) { tState = seed; }

uint32_t RuntimeRandState() { return tState; }

void SetRuntimeRandDemoSeed(bool active, uint32_t seed)
{
    gDemoSeed = seed;
    gDemoSeedActive = active;
}

uint32_t RuntimeRandClockSeed(uint32_t clock_reading) { return gDemoSeedActive ? gDemoSeed.load() : clock_reading; }

int RuntimeRand()
{
    // From state 1 this gives 2745024, whose bits 16 to 30 are 41.
    tState = tState * 214013u + 2531011u;
    return static_cast<int>((tState >> 16) & 0x7FFFu);
}

} // namespace Engine
