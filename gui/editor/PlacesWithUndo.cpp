/*
 * Turns the edited places into an undo snapshot and back, with the same order of fields both ways.
 */
#include "gui/editor/PlacesWithUndo.h"

#include "gui/editor/PlaceList.h"
#include "library/IStream.h"
#include "library/OStream.h"

namespace tovak::brakken {

PlacesWithUndo::~PlacesWithUndo() = default;

void PlacesWithUndo::assign_places(const Places& places) { m_places.assign(places.begin(), places.end()); }

void PlacesWithUndo::write_doc(io::OStream& stream) const
{
    stream.put8(0);
    editor::write_place_list(stream, m_places.begin(), m_places.end(), static_cast<int32_t>(m_places.size()));
}

bool PlacesWithUndo::read_doc(io::IStream& stream)
{
    uint8_t version = 0;
    // Read to step past the byte; the list after it is read the same way whatever its value.
    stream.get8(version);
    editor::read_place_list(stream, m_places);
    return true;
}

} // namespace tovak::brakken
