/*
 * Saves drawing cost by finding the rectangle of pixels that show and drawing just that part. The
 * scan reads every row's alpha, so its result is kept and reused until a different picture is
 * passed in.
 */
#include "gui/field/VisibleBox.h"

#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace tovak::brakken::gui {

Engine::Rect visible_box(Engine::MemoryImage& image)
{
    const int width = image.GetWidth(), height = image.GetHeight();
    if (width <= 0 || height <= 0)
        return {};
    // Palette images are not scanned for alpha; the null pointer sends them to the whole-picture
    // answer below.
    const uint32_t* bits = image.mColorTable ? nullptr : image.GetBits();
    if (bits == nullptr)
        return Engine::Rect(0, 0, width, height);
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = bits + static_cast<size_t>(y) * static_cast<size_t>(width);
        int first = 0;
        while (first < width && (row[first] >> 24) == 0)
            ++first;
        if (first == width)
            continue;
        // The scan from the right needs no bound: the row is known to hold a visible pixel, which
        // stops it at first or later.
        int last = width - 1;
        while ((row[last] >> 24) == 0)
            --last;
        left = first < left ? first : left;
        right = last > right ? last : right;
        top = y < top ? y : top;
        bottom = y;
    }
    // No row moved right from its starting -1, so nothing shows.
    if (right < 0)
        return {};
    // The edges are inclusive, hence the added 1: columns 3 to 7 are 5 wide.
    return Engine::Rect(left, top, right - left + 1, bottom - top + 1);
}

void VisiblePart::draw(Engine::Graphics& g, const boost::shared_ptr<Engine::Image>& shared, int x, int y)
{
    Engine::Image* image = shared.get();
    // Elsewhere a see-through pixel may still change what lies under it (the device's blending,
    // a tint, an added or scaled picture), or the translation may round the box's corner apart.
    if (g.mIs3D || g.mDrawMode != Engine::DRAWMODE_NORMAL || g.mColorizeImages || g.mScaleX != 1.0f || g.mScaleY != 1.0f
        || g.mTransX != std::trunc(g.mTransX) || g.mTransY != std::trunc(g.mTransY)) {
        g.DrawImage(image, x, y);
        return;
    }
    // An image that is not a MemoryImage has no pixels to scan here and counts at its full size.
    if (m_of != shared) {
        m_of = shared;
        auto* memory = dynamic_cast<Engine::MemoryImage*>(image);
        m_box = memory ? visible_box(*memory) : Engine::Rect(0, 0, image->GetWidth(), image->GetHeight());
    }
    // The target moves by the box's own offset, so pixels land where the full draw would put them:
    // x = 100 with a box starting at 20 draws from 120. An empty box draws nothing.
    if (m_box.mWidth > 0 && m_box.mHeight > 0)
        g.DrawImage(image, x + m_box.mX, y + m_box.mY, m_box);
}

} // namespace tovak::brakken::gui
