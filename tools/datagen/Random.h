#pragma once
// The generator's own random numbers: one small generator per file, seeded from the file's name,
// so a picture or a tune comes out the same whatever else changed and whatever thread made it.
#include <cstdint>
#include <string_view>

namespace datagen {

// FNV-1a of a text: the seed of a file's generator and the hash behind the noise lattices.
inline uint64_t HashName(std::string_view text)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

inline uint32_t HashInts(uint32_t a, uint32_t b, uint32_t c = 0)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

class Rng {
public:
    explicit Rng(std::string_view name) : mState(HashName(name) | 1) { }
    explicit Rng(uint64_t seed) : mState(seed | 1) { }

    // splitmix64: fast, well mixed, and the same on every platform.
    uint64_t Next()
    {
        uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    float Uniform() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
    float Range(float a, float b) { return a + (b - a) * Uniform(); }
    int Int(int a, int b) { return a + static_cast<int>(Next() % static_cast<uint64_t>(b - a + 1)); }
    uint32_t Seed() { return static_cast<uint32_t>(Next()); }

private:
    uint64_t mState;
};

} // namespace datagen
