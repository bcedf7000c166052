/*
 * Hands the shared mapped:: routines a coverage function that clips each pixel they ask about
 * against the whole polygon. Drawing also passes average_color, so one plain clipping rule serves
 * both destination and source pixels.
 */
#include "MappedTriangleReference.h"

#include "engine/graphics/MemoryImage.h"
#include "library/ui/MappedTriangleParts.h"

namespace tovak {
namespace ui {

bool average_color(Engine::MemoryImage& source, const Point2 quad[4], ColorSum& out)
{
    // The same polygon gives the total area and each pixel's share of it.
    Polygon polygon{quad[0], quad[1], quad[2], quad[3]};
    return mapped::AverageOver(
        source, quad, polygon_area(polygon),
        [&](float px, float py) {
            return pixel_coverage(Point2{px, py}, polygon);
        },
        out);
}

void draw_mapped_triangle_reference(Engine::MemoryImage& destination, Engine::MemoryImage& source,
    const MappedVertex& a, const MappedVertex& b, const MappedVertex& c)
{
    const Polygon triangle{Point2{a.x, a.y}, Point2{b.x, b.y}, Point2{c.x, c.y}};
    mapped::AddTriangle(
        destination, source, a, b, c,
        [&](float px, float py) {
            return pixel_coverage(Point2{px, py}, triangle);
        },
        [&](const Point2 quad[4], ColorSum& out) { return average_color(source, quad, out); });
}

} // namespace ui
} // namespace tovak
