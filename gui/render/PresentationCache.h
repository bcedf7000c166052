#pragma once
// One built look of a presentation in an object drawer: the parameters it was built with, the
// colour-processed picture, the finished picture blitted every frame, where the junction point
// lies in it, its outline and the box of its visible pixels.
#include "library/Geometry.h"
#include "library/InternedName.h"
#include "logic/ObjDrawingParams.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>

namespace Engine {
class MemoryImage;
}

namespace tovak::brakken::gui {

struct PresentationCache {
    InternedName m_name;
    logic::ObjDrawingParams m_params;
    // Cel size of the processed picture before any shrinking.
    float m_width = 0.0f;
    float m_height = 0.0f;
    boost::shared_ptr<Engine::MemoryImage> m_image; // processed, possibly shrunk
    boost::shared_ptr<Engine::MemoryImage> m_drawn_image; // m_image itself, or it mapped onto the quad
    math::Point2<float> m_offset; // the junction point inside m_drawn_image
    boost::shared_ptr<Engine::MemoryImage> m_contour; // made on the first outline asked for
    int32_t m_version = 0; // builds so far
    // The box of m_drawn_image's pixels with alpha above 10 (left, top, right, bottom), worked out
    // for build m_visible_box_version.
    math::Box2 m_visible_box;
    int32_t m_visible_box_version = 0;
};

} // namespace tovak::brakken::gui
