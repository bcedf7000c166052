#pragma once
// The contour drawn by the plain loops over every opaque pixel's neighbourhood: slower than
// create_contour, kept to check it against and to time it against.
#include "Core/Contour.h"

namespace tovak::brakken::core {

boost::shared_ptr<Engine::MemoryImage> create_contour_reference(
    Engine::MemoryImage& source, float threshold, const Engine::Color& color, int width);

} // namespace tovak::brakken::core
