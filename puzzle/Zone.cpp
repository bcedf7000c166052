/*
 * Handles the version byte that opens a stored zone, and scales the engine's whole random numbers
 * to fractions for the zones' draws.
 */
#include "puzzle/Zone.h"

#include "engine/toolbox/RuntimeRandom.h"
#include "library/IStream.h"
#include "library/OStream.h"

#include <cstdint>

namespace tovak::puzzle {

void Zone::write(io::OStream& stream) const { stream.put8(0); }

void Zone::read(io::IStream& stream)
{
    uint8_t version;
    // Read to move the stream on; its value is not compared.
    stream.get8(version);
}

float random_fraction()
{
    constexpr float kInverse = 1.0f / static_cast<float>(Engine::kRuntimeRandMax);
    return static_cast<float>(Engine::RuntimeRand()) * kInverse;
}

} // namespace tovak::puzzle
