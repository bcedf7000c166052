/*
 * Saves the base object as one version byte and restores it as belonging to no game.
 */
#include "logic/Obj.h"

#include "library/IStream.h"
#include "library/OStream.h"

namespace tovak::brakken::logic {

void Obj::write(io::OStream& stream) const { stream.put8(0); }

void Obj::read(io::IStream& stream)
{
    m_game = nullptr;
    uint8_t version = 0;
    stream.get8(version);
}

} // namespace tovak::brakken::logic
