/*
 * Prepares a picture whose pixels first hold squared distances and later, in place, colours. The
 * constructor fills them with m_infinity, offer lowers them, and paint converts them; paint must
 * come last and run once, since the distances are gone afterwards.
 */
#include "Core/ContourCanvas.h"

#include "engine/graphics/MemoryImage.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <vector>

namespace tovak::brakken::core::contour {

Canvas::Canvas(Engine::MemoryImage& source, float threshold, int width)
    : m_width(source.GetWidth()), m_height(source.GetHeight()), m_band(std::max(width, 0)),
      m_result_width(m_width + 2 * m_band), m_result_height(m_height + 2 * m_band),
      m_infinity(static_cast<uint32_t>(m_result_width * m_result_width + m_result_height * m_result_height)),
      m_threshold(std::min((threshold + 1.0f) * 100.0f, 255.0f)), m_result(boost::make_shared<Engine::MemoryImage>())
{
    m_result->Create(m_result_width, m_result_height);
    // With an empty source or no band m_distances stays null, and paint returns the picture as
    // created.
    if (m_width <= 0 || m_height <= 0 || m_band == 0)
        return;
    m_pixels = source.GetBits();
    m_distances = m_result->GetBits();
    std::fill_n(m_distances, static_cast<size_t>(m_result_width) * m_result_height, m_infinity);
}

boost::shared_ptr<Engine::MemoryImage> Canvas::paint(const Engine::Color& color)
{
    if (!m_distances)
        return m_result;
    // Only squared distances up to the band's width squared are kept: trunc((1 - d / w) x 255).
    std::vector<uint32_t> alpha(static_cast<size_t>(m_band) * m_band + 1);
    // With a band of 4, d2 = 4 is distance 2 and gives trunc(0.5 x 255) = 127; d2 = 16 gives 0.
    for (size_t d2 = 0; d2 < alpha.size(); ++d2) {
        const double d = std::sqrt(static_cast<double>(d2));
        alpha[d2] = static_cast<uint32_t>(static_cast<int>((1.0 - d / m_band) * 255.0) & 0xFF) << 24;
    }
    const uint32_t rgb = (static_cast<uint32_t>(color.mRed & 0xFF) << 16)
        | (static_cast<uint32_t>(color.mGreen & 0xFF) << 8) | static_cast<uint32_t>(color.mBlue & 0xFF);
    const size_t count = static_cast<size_t>(m_result_width) * m_result_height;
    // The table ends at m_band squared, so a larger offered distance would index past it.
    for (size_t m = 0; m < count; ++m)
        m_distances[m] = m_distances[m] == m_infinity ? 0u : alpha[m_distances[m]] | rgb;
    m_result->OnBitsChanged();
    return m_result;
}

} // namespace tovak::brakken::core::contour
