/*
 * Formats a level's address as text and streams it as three 32-bit values: chapter, group, level.
 */
#include "Core/ProgressLevelID.h"

#include "library/IStream.h"
#include "library/OStream.h"

namespace tovak::brakken::core {

std::string LevelID::to_string() const
{
    return std::to_string(chapter) + "-" + std::to_string(group) + "-" + std::to_string(level);
}

void LevelID::write(io::OStream& stream) const
{
    stream.put32(chapter);
    stream.put32(group);
    stream.put32(level);
}

bool LevelID::read(io::IStream& stream)
{
    // Filled first, so a failure at the third value does not leave a half-changed address.
    LevelID value;
    if (!stream.get32(value.chapter) || !stream.get32(value.group) || !stream.get32(value.level))
        return false;
    *this = value;
    return true;
}

} // namespace tovak::brakken::core
