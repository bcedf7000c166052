#pragma once
// Small conversions of the sound file formats.
#include <cstdint>

namespace Engine {

// One 8-bit mu-law byte of a Sun AU file as a 16-bit sample.
int16_t DecodeMuLaw(uint8_t byte);

// Seconds since 1970 as a FILETIME (100-nanosecond steps since 1601).
uint64_t SecondsToFileTime(int64_t seconds);

}  // namespace Engine
