#include "Core/ContourCanvas.h"

#include "engine/graphics/MemoryImage.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>

namespace tovak::brakken::core::contour {

Canvas::Canvas(Engine::MemoryImage& source, float threshold, int width)
    : m_width(source.GetWidth()), m_height(source.GetHeight()), m_band(std::max(width, 0)),
      m_result_width(m_width + 2 * m_band), m_result_height(m_height + 2 * m_band),
      m_infinity(m_result_width * m_result_width + m_result_height * m_result_height),
      m_threshold(std::min((threshold + 1.0f) * 100.0f, 255.0f)),
      m_distances(static_cast<size_t>(m_result_width) * m_result_height, m_infinity)
{
    if (m_width > 0 && m_height > 0)
        m_pixels = source.GetBits();
}

boost::shared_ptr<Engine::MemoryImage> Canvas::blank() const
{
    auto result = boost::make_shared<Engine::MemoryImage>();
    result->Create(m_result_width, m_result_height);
    return result;
}

boost::shared_ptr<Engine::MemoryImage> Canvas::paint(const Engine::Color& color) const
{
    // Only squared distances up to the band's width squared are kept: trunc((1 - d / w) x 255).
    if (m_band == 0)
        return blank();
    std::vector<uint32_t> alpha(static_cast<size_t>(m_band) * m_band + 1);
    for (size_t d2 = 0; d2 < alpha.size(); ++d2) {
        const double d = std::sqrt(static_cast<double>(d2));
        alpha[d2] = static_cast<uint32_t>(static_cast<int>((1.0 - d / m_band) * 255.0) & 0xFF) << 24;
    }
    boost::shared_ptr<Engine::MemoryImage> result = blank();
    uint32_t* bits = m_distances.empty() ? nullptr : result->GetBits();
    const uint32_t rgb = (static_cast<uint32_t>(color.mRed & 0xFF) << 16)
        | (static_cast<uint32_t>(color.mGreen & 0xFF) << 8) | static_cast<uint32_t>(color.mBlue & 0xFF);
    for (size_t m = 0; m < m_distances.size(); ++m) {
        if (m_distances[m] != m_infinity)
            bits[m] = alpha[m_distances[m]] | rgb;
    }
    if (bits)
        result->OnBitsChanged();
    return result;
}

} // namespace tovak::brakken::core::contour
