#pragma once
// The engine's Mersenne Twister (MT19937) and its global instance.
#include <array>
#include <cstdint>

namespace Engine {

class MersenneTwister {
public:
    static constexpr int kStateSize = 624;
    static constexpr uint32_t kDefaultSeed = 4357;

    MersenneTwister() { Seed(kDefaultSeed); }
    explicit MersenneTwister(uint32_t seed) { Seed(seed); }

    // The standard initialisation, except that a seed of 0 means the default seed.
    void Seed(uint32_t seed);
    // The next 32-bit output.
    uint32_t Next();

    const std::array<uint32_t, kStateSize>& State() const { return mState; }
    int Index() const { return mIndex; }

private:
    void Regenerate();

    std::array<uint32_t, kStateSize> mState{};
    int mIndex = kStateSize;
};

// The global generator: seeded with the default seed at start-up.
MersenneTwister& GlobalRandom();
void SeedRandom(uint32_t seed);

} // namespace Engine
