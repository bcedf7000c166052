#pragma once
// What both forms of the contour share: the opaque test, the result picture, whose pixels hold the
// squared distance to the nearest opaque pixel while the band is measured, and the alpha of a
// distance.
#include "engine/types/Color.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>

namespace Engine {
class MemoryImage;
}

namespace tovak::brakken::core::contour {

struct Canvas {
    Canvas(Engine::MemoryImage& source, float threshold, int width);

    // Whether the source alpha counts as opaque.
    bool opaque(uint32_t pixel) const { return static_cast<float>(pixel >> 24) >= m_threshold; }
    // Keeps the smaller squared distance at the result pixel over source (x, y).
    void offer(int x, int y, uint32_t d2)
    {
        uint32_t& entry = m_distances[(x + m_band) + m_result_width * (y + m_band)];
        if (d2 < entry)
            entry = d2;
    }

    // Turns the distances into the band: the colour with the alpha of each distance.
    boost::shared_ptr<Engine::MemoryImage> paint(const Engine::Color& color);

    const uint32_t* m_pixels = nullptr; // the source's
    int m_width = 0, m_height = 0; // the source's
    int m_band = 0;
    int m_result_width = 0, m_result_height = 0;
    uint32_t m_infinity = 0; // no opaque pixel within the band
    float m_threshold = 0.0f;
    boost::shared_ptr<Engine::MemoryImage> m_result;
    uint32_t* m_distances = nullptr; // the result's pixels
};

} // namespace tovak::brakken::core::contour
