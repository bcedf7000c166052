// What the object drawer answers about the picture it drew last: hits, boxes and points.
#include "engine/graphics/MemoryImage.h"
#include "gui/render/ImageWarp.h"
#include "gui/render/ObjDrawer.h"

#include <algorithm>

namespace tovak::brakken::gui {

namespace {

// Pixels of alpha above this are visible and hit.
constexpr uint32_t kVisibleAlpha = 10;

// Alpha is the top byte, so 10 is still invisible and 11 is visible.
bool visible(uint32_t pixel) { return (pixel >> 24) > kVisibleAlpha; }

// The box of the visible pixels of the picture's first cel; left = width and top = height (right
// and bottom 0) when there are none.
math::Box2 visible_pixels(Engine::MemoryImage& image)
{
    const int width = image.GetCelWidth(), height = image.GetCelHeight(), stride = image.GetWidth();
    // Starts inside out so the first visible pixel sets all four edges. Right and bottom are
    // exclusive: a lone pixel at (3, 5) gives 3, 5, 4, 6.
    math::Box2 box{width, height, 0, 0};
    const uint32_t* bits = image.GetBits();
    for (int y = 0; y < height; ++y) {
        // Rows step by the whole image's width, since cels side by side share each row.
        const uint32_t* row = bits + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int x = 0; x < width; ++x) {
            if (!visible(row[x]))
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

} // namespace

Engine::MemoryImage* ObjDrawer::drawn_image() const
{
    // Both are checked because reset_presentation clears m_current but leaves m_drawn set.
    return m_current && m_drawn ? m_current->m_drawn_image.get() : nullptr;
}

bool ObjDrawer::hit_test(const math::Point2<float>& point) const
{
    Engine::MemoryImage* image = drawn_image();
    if (!image)
        return false;
    // The position is the picture's top-left corner, so the difference is a pixel place in it. The
    // negated test below also turns away NaN before the casts to an index.
    const float x = point.x - m_position.x, y = point.y - m_position.y;
    // Truncated toward zero: a local -0.5 is column 0.
    if (!(x > -1.0f && x < static_cast<float>(image->GetCelWidth()) && y > -1.0f
            && y < static_cast<float>(image->GetCelHeight())))
        return false;
    return visible(image->GetBits()[static_cast<size_t>(static_cast<int>(y)) * static_cast<size_t>(image->GetWidth())
        + static_cast<size_t>(static_cast<int>(x))]);
}

logic::FieldRect ObjDrawer::drawn_rect() const
{
    if (!drawn_image())
        return {};
    // The size comes from the parameters' corners, not from the picture's pixels.
    const CornerBox box = corner_box(m_current->m_params);
    return {m_position.x, m_position.y, m_position.x + (box.max_x - box.min_x), m_position.y + (box.max_y - box.min_y)};
}

logic::FieldRect ObjDrawer::visible_box() const
{
    if (!drawn_image())
        return {};
    PresentationCache& entry = *m_current;
    Engine::MemoryImage& image = *entry.m_drawn_image;
    // The pixel scan runs once per build, as build raises the version each time; later calls reuse
    // the box.
    if (entry.m_visible_box_version != entry.m_version) {
        entry.m_visible_box = visible_pixels(image);
        entry.m_visible_box_version = entry.m_version;
    }
    const logic::FieldRect drawn = drawn_rect();
    const math::Box2& box = entry.m_visible_box;
    // Each edge moves in by its transparent margin: in a cel 40 wide with a box from 5 to 30, left
    // gains 5 and right loses 10.
    return {drawn.left + static_cast<float>(box.left), drawn.top + static_cast<float>(box.top),
        drawn.right - static_cast<float>(image.GetCelWidth() - box.right),
        drawn.bottom - static_cast<float>(image.GetCelHeight() - box.bottom)};
}

math::Point2<float> ObjDrawer::image_to_field(const math::Point2<float>& point) const
{
    if (!is_ready())
        return {};
    const PresentationCache& entry = *m_current;
    const logic::ObjDrawingParams& params = entry.m_params;
    // The transform takes the point as a fraction of the processed picture: x 50 of 200 goes in as
    // 0.25.
    const math::Point2<float> offset
        = params.transform_point({point.x / entry.m_width, point.y / entry.m_height}, entry.m_width, entry.m_height);
    const CornerBox box = corner_box(params);
    // The box's least corner was drawn at m_position, so it is subtracted: offset -5, position 100
    // and min_x -20 give 115.
    return {offset.x + m_position.x - box.min_x, offset.y + m_position.y - box.min_y};
}

} // namespace tovak::brakken::gui
