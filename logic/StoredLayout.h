#pragma once
// The stored forms the layout's records share: float pairs (positions, sizes), rectangles of a
// position and a size, and versioned lists. A pair that is not finite fails the stream: every
// later step of the game would compute only NaN from it.
#include "library/IStream.h"
#include "library/OStream.h"
#include "library/StreamValues.h"

#include <cmath>
#include <string>

namespace tovak::brakken::logic {

template <class Pair>
bool read_finite_pair(io::IStream& stream, Pair& pair, const char* record)
{
    if (!io::read_vector2(stream, pair))
        return false;
    if (std::isfinite(pair.x) && std::isfinite(pair.y))
        return true;
    stream.fail((std::string(record) + " has a value that is not a finite number.").c_str());
    return false;
}

// A rectangle record (a window, a plane): version byte 0, its position, then its size.
template <class Position, class Size>
void write_rectangle(io::OStream& stream, const Position& position, const Size& size)
{
    stream.put8(0);
    io::write_vector2(stream, position);
    io::write_vector2(stream, size);
}

// Any version byte is read as the first.
template <class Position, class Size>
bool read_rectangle(io::IStream& stream, Position& position, Size& size, const char* record)
{
    uint8_t version = 0;
    return stream.get8(version) && read_finite_pair(stream, position, record) && read_finite_pair(stream, size, record);
}

// A list of the layout (windows, planes): version byte 0, then the count and the elements.
template <class List>
void write_versioned_list(io::OStream& stream, const List& list)
{
    stream.put8(0);
    io::write_sequence(stream, list);
}

// Replaces the list with the elements read before any failure; any version byte is read as the
// first. False when the stream failed.
template <class Element, class List>
bool read_versioned_list(io::IStream& stream, List& list, size_t minimum_element_size)
{
    uint8_t version = 0;
    if (!stream.get8(version)) {
        list.clear();
        return false;
    }
    return io::read_sequence<Element>(stream, list, minimum_element_size);
}

} // namespace tovak::brakken::logic
