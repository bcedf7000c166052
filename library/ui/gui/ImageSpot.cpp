/*
 * Draws the image in one of two ways, depending on the scale, and nothing when none is set.
 */
#include "library/ui/gui/ImageSpot.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"

#include <algorithm>

namespace tovak::ui {

math::Dimensions2<int> ImageSpot::image_size() const
{
    return m_image != nullptr ? math::Dimensions2<int>(m_image->mWidth, m_image->mHeight) : math::Dimensions2<int>();
}

void ImageSpot::draw_content(Engine::Graphics& g)
{
    if (m_image == nullptr)
        return;
    const math::Dimensions2<int> size = dimensions();
    // An exact comparison: even 0.99 takes the stretching path below.
    if (m_scale == 1.0f) {
        g.DrawImage(m_image, m_left, m_top,
            Engine::Rect(0, 0, std::min(size.width, m_image->mWidth), std::min(size.height, m_image->mHeight)));
        return;
    }
    // Adding 0.5 before the cast rounds to the nearest pixel: a spot 25 wide at scale 1.5 gives
    // 37.5, then 38.
    g.DrawImage(m_image, m_left, m_top, static_cast<int>(static_cast<float>(size.width) * m_scale + 0.5f),
        static_cast<int>(static_cast<float>(size.height) * m_scale + 0.5f));
}

} // namespace tovak::ui
