#pragma once
// The mapped triangle drawn the plain way, every pixel clipped and averaged by the general polygon
// clipping: slower than the shipped drawing, kept to check it against (they agree to the bit).
#include "library/ui/MappedTriangle.h"

namespace tovak {
namespace ui {

// The area-weighted average of the source over a quadrilateral in source pixels; outside the
// source counts as transparent black. False when the quadrilateral has no area.
bool average_color(Engine::MemoryImage& source, const Point2 quad[4], ColorSum& out);

void draw_mapped_triangle_reference(Engine::MemoryImage& destination, Engine::MemoryImage& source,
    const MappedVertex& a, const MappedVertex& b, const MappedVertex& c);

} // namespace ui
} // namespace tovak
