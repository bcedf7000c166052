#pragma once
// Float pairs of the layout's stored records (positions, sizes). A pair that is not finite fails
// the stream: every later step of the game would compute only NaN from it.
#include "library/IStream.h"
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

} // namespace tovak::brakken::logic
