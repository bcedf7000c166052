#pragma once
// Small conversions of the sound file formats.
#include <cstdint>
#include <string>

namespace Engine {

// One 8-bit mu-law byte of a Sun AU file as a 16-bit sample.
int16_t DecodeMuLaw(uint8_t byte);

// Seconds since 1970 as a FILETIME (100-nanosecond steps since 1601).
uint64_t SecondsToFileTime(int64_t seconds);

// Little-endian fields appended to a RIFF image being built (the low 16 or 32 bits of the value).
inline void AppendLittle16(std::string& out, uint32_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

inline void AppendLittle32(std::string& out, uint32_t value)
{
    AppendLittle16(out, value & 0xFFFF);
    AppendLittle16(out, value >> 16);
}

} // namespace Engine
