/*
 * Writes a list of places as a count followed by the places in order, and reads it back, keeping
 * what was read before a failure.
 */
#include "gui/editor/PlaceList.h"

#include "library/IStream.h"
#include "library/OStream.h"

namespace tovak::brakken::editor {

void write_place_list(io::OStream& stream, std::list<logic::Place>::const_iterator first,
    std::list<logic::Place>::const_iterator last, int32_t count)
{
    stream.put32(count);
    for (; first != last && stream.good(); ++first)
        first->write(stream);
}

void read_place_list(io::IStream& stream, std::list<logic::Place>& places)
{
    places.clear();
    if (!stream.good())
        return;
    int32_t count = 0;
    if (!stream.get32(count))
        return;
    // After the marker comes the real count; a negative count reads no places.
    if (count == kPlaceCountMarker && !stream.get32(count))
        return;
    for (int32_t i = 0; i < count; ++i) {
        logic::Place place;
        place.read(stream);
        // Tested before the append, so a half-read place never enters the list.
        if (!stream.good())
            return;
        places.push_back(std::move(place));
    }
}

} // namespace tovak::brakken::editor
