#pragma once
// The address of a campaign level: chapter, group and level indices (a level of -1: none within
// the group). Stored as twelve bytes, three little-endian int32.
#include "library/Object.h" // the stream classes

#include <cstdint>
#include <string>

namespace tovak::brakken::core {

struct LevelID {
    int32_t chapter = 0;
    int32_t group = 0;
    int32_t level = 0;

    LevelID() = default;
    LevelID(int32_t chapter, int32_t group, int32_t level) : chapter(chapter), group(group), level(level) { }

    void set_level(int32_t index) { level = index; }
    // "chapter-group-level" in decimal.
    std::string to_string() const;

    void write(io::OStream& stream) const;
    // False (and unchanged) when the twelve bytes could not be read.
    bool read(io::IStream& stream);

    friend bool operator==(const LevelID&, const LevelID&) = default;
};

} // namespace tovak::brakken::core
