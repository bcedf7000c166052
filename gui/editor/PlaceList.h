#pragma once
// The stream form of a list of places, as snapshots of the edited level keep them: an int32 count
// (optionally preceded by the marker -2), then each place in its own stream form.
#include "logic/Place.h"

#include <cstdint>
#include <list>

namespace tovak::brakken::editor {

constexpr int32_t kPlaceCountMarker = -2;

// Stops after the first place that leaves the stream failed.
void write_place_list(io::OStream& stream, std::list<logic::Place>::const_iterator first,
    std::list<logic::Place>::const_iterator last, int32_t count);
// Empties the list, then appends every place read whole; the first failed read ends it.
void read_place_list(io::IStream& stream, std::list<logic::Place>& places);

} // namespace tovak::brakken::editor
