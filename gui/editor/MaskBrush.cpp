// The editor's mask brush: the soft disc, the stamps of a stroke, and a stroke painted once per
// pixel over a mask.
#include "gui/editor/MaskBrush.h"

#include "Core/MaskData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tovak::brakken::editor {

std::vector<BrushElement> build_brush(float size)
{
    const float rho = size * 0.5f;
    const int32_t r = static_cast<int32_t>(1.0f + size * 0.5f);
    std::vector<BrushElement> brush;
    brush.reserve(static_cast<size_t>((2 * r + 1) * (2 * r + 1)));
    for (int32_t dx = -r; dx <= r; ++dx)
        for (int32_t dy = -r; dy <= r; ++dy) {
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            int32_t alpha = 0;
            if (d > rho)
                alpha = 0;
            else if (d <= rho - 4.0f)
                alpha = 255;
            else {
                const float t = (d - (rho - 4.0f)) * 0.25f;
                alpha = static_cast<int32_t>((1.0f - t * t) * 255.0f);
            }
            brush.push_back({dx, dy, alpha});
        }
    return brush;
}

std::vector<math::Point2<int>> stroke_centres(math::Point2<int> from, math::Point2<int> to)
{
    const float vx = static_cast<float>(to.x - from.x), vy = static_cast<float>(to.y - from.y);
    const float length = std::sqrt(vx * vx + vy * vy);
    const float ux = length > 0.0f ? vx / length : 0.0f, uy = length > 0.0f ? vy / length : 0.0f;
    std::vector<math::Point2<int>> centres;
    for (float t = 0.0f; t < length + 1.0f; t += 1.0f) {
        const float step = std::min(t, length);
        centres.push_back({static_cast<int>(static_cast<float>(from.x) + ux * step),
            static_cast<int>(static_cast<float>(from.y) + uy * step)});
    }
    return centres;
}

void paint_stroke(core::MaskData& mask, const logic::ObjsDataManager& objects, const std::vector<BrushElement>& brush,
    math::Point2<int> from, math::Point2<int> to, math::Vector2<float> local_offset, bool raise)
{
    if (brush.empty())
        return;
    int reach = 0;
    for (const BrushElement& element : brush)
        reach = std::max({reach, std::abs(element.dx), std::abs(element.dy)});
    // Raising a pixel stamp after stamp ends at the largest alpha that reached it, and lowering at
    // 255 minus that: the stamps are gathered first and each pixel of the stroke is painted once.
    const int x0 = std::min(from.x, to.x) - reach - 1, y0 = std::min(from.y, to.y) - reach - 1;
    const int w = std::abs(to.x - from.x) + 2 * reach + 3, h = std::abs(to.y - from.y) + 2 * reach + 3;
    std::vector<uint8_t> reached(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (const math::Point2<int>& centre : stroke_centres(from, to)) {
        const int cx = centre.x - x0, cy = centre.y - y0;
        for (const BrushElement& element : brush) {
            uint8_t& alpha = reached[static_cast<size_t>((cy + element.dy) * w + cx + element.dx)];
            alpha = std::max(alpha, static_cast<uint8_t>(element.alpha));
        }
    }
    // Alpha 0 changes nothing either way: raising to 0, or lowering to 255.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t alpha = reached[static_cast<size_t>(y * w + x)];
            if (alpha == 0)
                continue;
            const math::Point2<int> at{static_cast<int>(static_cast<float>(x0 + x) - local_offset.x),
                static_cast<int>(static_cast<float>(y0 + y) - local_offset.y)};
            if (raise)
                mask.paint(objects, at, alpha, core::MaskData::raise);
            else
                mask.paint(objects, at, static_cast<uint8_t>(255 - alpha), core::MaskData::lower);
        }
}

} // namespace tovak::brakken::editor
