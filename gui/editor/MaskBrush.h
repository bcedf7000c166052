#pragma once
// The editor's mask brush: a soft disc of elements, the centres a stroke stamps it at, and one
// stroke over a mask that raises or lowers its coverage.
#include "library/Geometry.h"

#include <cstdint>
#include <vector>

namespace tovak::brakken::core {
class MaskData;
}

namespace tovak::brakken::logic {
class ObjsDataManager;
}

namespace tovak::brakken::editor {

// One element of the mask brush: offset from the pointer and alpha 0 to 255.
struct BrushElement {
    int32_t dx, dy, alpha;
    friend bool operator==(const BrushElement&, const BrushElement&) = default;
};
// A disc of the diameter with a soft rim four pixels wide; every element kept, alpha 0 included.
std::vector<BrushElement> build_brush(float size);
// Where a stroke from `from` to `to` stamps the brush: one centre per pixel step along the line,
// both ends included (a pointer that has not moved stamps once).
std::vector<math::Point2<int>> stroke_centres(math::Point2<int> from, math::Point2<int> to);
// One stroke of the brush over a mask, a stamp per pixel step from `from` to `to` (field points;
// `local_offset` is taken off them to reach the mask's plane): raising the coverage to each
// element's alpha, or lowering it to 255 minus the alpha.
void paint_stroke(core::MaskData& mask, const logic::ObjsDataManager& objects, const std::vector<BrushElement>& brush,
    math::Point2<int> from, math::Point2<int> to, math::Vector2<float> local_offset, bool raise);

} // namespace tovak::brakken::editor
