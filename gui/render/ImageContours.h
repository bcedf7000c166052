#pragma once
// The outlines of the opaque regions of a picture, traced once: the effects place their stars
// along them and the debug view draws them. A picture of several cels is traced in its first cel.
#include "library/Geometry.h"

#include <vector>

namespace Engine {
class MemoryImage;
}

namespace tovak::brakken::logic {
class ObjDrawingParams;
}

namespace tovak::brakken::gui {

class ImageContours {
public:
    // A pixel is opaque when its alpha is at least min(255, (params.m_alpha + 1) x 100).
    ImageContours(Engine::MemoryImage& image, const logic::ObjDrawingParams& params);

    size_t size() const { return m_contours.size(); }
    const std::vector<math::Point2<int>>& contour(size_t index) const { return m_contours[index]; }
    // The sum of the steps from the outline's first point to its last (the step back to the first
    // is not counted).
    float length(size_t index) const;
    // The point at that distance along the outline; its last point beyond the end.
    math::Point2<float> point_at(size_t index, float distance) const;

    std::vector<std::vector<math::Point2<int>>> m_contours; // one closed chain per region
    int m_width; // the traced cel's size
    int m_height;
};

} // namespace tovak::brakken::gui
