#pragma once
// The run-time library's small random generator (values 0 to 32767) as the program has always
// used it, so that seeded sequences come out the same on every system: s = s * 214013 + 2531011,
// the value is bits 16 to 30 of s. Each thread has its own state, starting as if seeded with 1;
// the application seeds the main thread's at start-up.
#include <cstdint>

namespace Engine {

constexpr int kRuntimeRandMax = 32767;

void SeedRuntimeRand(uint32_t seed);
int RuntimeRand();
// The calling thread's state: seeding with it later goes on from here, as if no number had been
// drawn in between.
uint32_t RuntimeRandState();

// While a demo is recorded or played, the seeds the program takes from a clock are replaced by
// the demo's own, so that a replay draws what the recording drew. The application sets it when
// it starts a demo; `RuntimeRandClockSeed` gives the seed to use in place of a clock reading.
void SetRuntimeRandDemoSeed(bool active, uint32_t seed);
uint32_t RuntimeRandClockSeed(uint32_t clock_reading);

} // namespace Engine
