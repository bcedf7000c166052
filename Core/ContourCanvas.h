#pragma once
// What both forms of the contour share: the opaque test, the table of squared distances over the
// result, and the alpha of a distance.
#include "engine/graphics/types/Color.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <vector>

namespace Engine {
class MemoryImage;
}

namespace tovak::brakken::core::contour {

struct Canvas {
    Canvas(Engine::MemoryImage& source, float threshold, int width);

    // Whether the source alpha counts as opaque.
    bool opaque(uint32_t pixel) const { return static_cast<float>(pixel >> 24) >= m_threshold; }
    // Keeps the smaller squared distance at the result pixel over source (x, y).
    void offer(int x, int y, int32_t d2)
    {
        int32_t& entry = m_distances[(x + m_band) + m_result_width * (y + m_band)];
        if (d2 < entry)
            entry = d2;
    }

    // The result: each pixel with a distance gets the colour with the alpha of its distance.
    boost::shared_ptr<Engine::MemoryImage> paint(const Engine::Color& color) const;
    boost::shared_ptr<Engine::MemoryImage> blank() const;

    const uint32_t* m_pixels = nullptr; // the source's
    int m_width = 0, m_height = 0; // the source's
    int m_band = 0;
    int m_result_width = 0, m_result_height = 0;
    int32_t m_infinity = 0;
    float m_threshold = 0.0f;
    std::vector<int32_t> m_distances;
};

} // namespace tovak::brakken::core::contour
