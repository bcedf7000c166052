#include "engine/toolbox/RuntimeRandom.h"

namespace Engine {

namespace {

thread_local uint32_t tState = 1;

} // namespace

void SeedRuntimeRand(uint32_t seed) { tState = seed; }

int RuntimeRand()
{
    tState = tState * 214013u + 2531011u;
    return static_cast<int>((tState >> 16) & 0x7FFFu);
}

} // namespace Engine
