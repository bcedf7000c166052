/*
 * Converts single values without keeping state: mu-law bytes to samples by segment, and Unix times
 * to FILETIME.
 */
#include "engine/sound/SoundFormats.h"

namespace Engine {

int16_t DecodeMuLaw(uint8_t byte)
{
    // The top bit carries only the sign: 0xF0 gives (255 - 240) * 2 * 4 = 120, and 0x70 gives
    // -120.
    const int sign = byte >= 0x80 ? 1 : -1;
    const int o = byte | 0x80;
    int magnitude = 255;
    if (o > 239)
        magnitude = (255 - o) * 2;
    else if (o > 223)
        magnitude = (247 - o) * 4;
    else if (o > 207)
        magnitude = (235 - o) * 8;
    else if (o > 191)
        magnitude = (221 - o) * 16;
    else if (o > 175)
        magnitude = (206 - o) * 32;
    else if (o > 159)
        magnitude = 12192 - 64 * o;
    else if (o > 143)
        magnitude = 22368 - 128 * o;
    else if (o > 128)
        magnitude = 40672 - 256 * o;
    return static_cast<int16_t>(sign * magnitude * 4);
}

uint64_t SecondsToFileTime(int64_t seconds)
{
    constexpr int64_t kEpochDifference = 11644473600; // 1601 to 1970
    // Times before 1601 become 0, since a negative sum would wrap to a huge unsigned value.
    if (seconds < -kEpochDifference)
        return 0;
    return static_cast<uint64_t>(seconds + kEpochDifference) * 10000000u;
}

} // namespace Engine
