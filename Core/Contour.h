#pragma once
// The outline of an image: a band of one colour, `width` pixels wide, around its opaque pixels,
// fading from the colour's full alpha at the edge to nothing at the band's outer side. The result
// is larger than the source by the band on every side; the opaque pixels themselves stay clear.
#include "engine/types/Color.h"

#include <boost/shared_ptr.hpp>

namespace Engine {
class MemoryImage;
}

namespace tovak::brakken::core {

// A source pixel is opaque when its alpha is at least min((threshold + 1) x 100, 255). The band
// pixel at distance d from the nearest opaque pixel (d <= width) takes alpha
// trunc((1 - d / width) x 255) in the colour's red, green and blue.
boost::shared_ptr<Engine::MemoryImage> create_contour(
    Engine::MemoryImage& source, float threshold, const Engine::Color& color, int width);

} // namespace tovak::brakken::core
