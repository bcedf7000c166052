/*
 * Produces pseudo-random 32-bit numbers from a table of 624 words. Seed fills the table, Next
 * hands out one scrambled word per call, and Regenerate renews the whole table once it is used up.
 */
#include "engine/toolbox/MersenneTwister.h"

namespace Engine {

void MersenneTwister::Seed(uint32_t seed)
{
    if (seed == 0)
        seed = kDefaultSeed;
    mState[0] = seed;
    for (int i = 1; i < kStateSize; ++i) {
        const uint32_t previous = mState[i - 1];
        mState[i] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<uint32_t>(i);
    }
    // Marks the table as used up, so the first Next regenerates it before any output.
    mIndex = kStateSize;
}

void MersenneTwister::Regenerate()
{
    constexpr int kShift = 397;
    constexpr uint32_t kMatrix = 0x9908B0DFu;
    for (int i = 0; i < kStateSize; ++i) {
        const uint32_t y = (mState[i] & 0x80000000u) | (mState[(i + 1) % kStateSize] & 0x7FFFFFFFu);
        // Works in place: from i = 227 on, the word taken is one already renewed in this pass.
        mState[i] = mState[(i + kShift) % kStateSize] ^ (y >> 1) ^ ((y & 1u) != 0 ? kMatrix : 0u);
    }
    mIndex = 0;
}

uint32_t MersenneTwister::Next()
{
    if (mIndex >= kStateSize)
        Regenerate();
    uint32_t y = mState[mIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

MersenneTwister& GlobalRandom()
{
    static MersenneTwister generator(MersenneTwister::kDefaultSeed);
    return generator;
}

void SeedRandom(uint32_t seed) { GlobalRandom().Seed(seed); }

} // namespace Engine
