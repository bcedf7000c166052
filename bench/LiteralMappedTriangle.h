#pragma once
// The mapped triangle drawn the way its procedure is written: every polygon a doubly linked list,
// a fresh copy of it for each pixel square, clipped in place (each crossing point inserted after
// its point, each point outside removed, while the list is walked), then its near duplicates
// removed in a second walk. The yardstick the shipped drawing is timed against; its pictures are
// the reference drawing's, bit for bit.
#include "engine/graphics/MemoryImage.h"
#include "library/ui/MappedTriangle.h"
#include "library/ui/MappedTriangleParts.h"

#include <iterator>
#include <list>

namespace Bench {

using ListPolygon = std::list<tovak::ui::Point2>;

// The fan of triangles from the first point, added in order.
inline float ListArea(const ListPolygon& polygon)
{
    if (polygon.size() < 3)
        return 0.0f;
    float area = 0.0f;
    const tovak::ui::Point2& first = polygon.front();
    for (auto it = std::next(polygon.begin()); std::next(it) != polygon.end(); ++it)
        area += tovak::ui::triangle_area(first, *it, *std::next(it));
    return area;
}

// The part of the polygon inside the unit square at the corner; the polygon is the caller's copy.
inline float ListCoverage(const tovak::ui::Point2& corner, ListPolygon polygon)
{
    using tovak::ui::ClipEdge;
    using tovak::ui::Point2;
    const ClipEdge edges[4] = {
        {corner.x, corner.y, 1.0f, 0.0f, false},
        {corner.x, corner.y, 0.0f, 1.0f, true},
        {corner.x + 1.0f, corner.y + 1.0f, -1.0f, 0.0f, false},
        {corner.x + 1.0f, corner.y + 1.0f, 0.0f, -1.0f, true},
    };
    const float nearDuplicate = tovak::ui::mapped::NearDuplicate();
    for (const ClipEdge& edge : edges) {
        if (polygon.size() < 3)
            break;
        // The walk goes on with each point's successor as it was: a point put in is not visited.
        const Point2 first = polygon.front();
        for (auto it = polygon.begin(); it != polygon.end();) {
            const auto next = std::next(it);
            const Point2 q = next == polygon.end() ? first : *next;
            if (edge.crosses(*it, q))
                polygon.insert(next, edge.intersect(*it, q));
            if (!edge.inside(*it))
                polygon.erase(it);
            it = next;
        }
        if (polygon.size() < 3)
            break;
        const Point2 head = polygon.front();
        for (auto it = polygon.begin(); it != polygon.end();) {
            const auto next = std::next(it);
            const Point2& q = next == polygon.end() ? head : *next;
            const float dx = it->x - q.x, dy = it->y - q.y;
            if (dx * dx + dy * dy < nearDuplicate)
                polygon.erase(it);
            it = next;
        }
    }
    return ListArea(polygon);
}

inline void DrawMappedTriangleLiterally(Engine::MemoryImage& destination, Engine::MemoryImage& source,
    const tovak::ui::MappedVertex& a, const tovak::ui::MappedVertex& b, const tovak::ui::MappedVertex& c)
{
    using tovak::ui::Point2;
    const ListPolygon triangle{Point2{a.x, a.y}, Point2{b.x, b.y}, Point2{c.x, c.y}};
    tovak::ui::mapped::AddTriangle(
        destination, source, a, b, c,
        [&](float px, float py) {
            return ListCoverage(Point2{px, py}, triangle);
        },
        [&](const Point2 quad[4], tovak::ui::ColorSum& out) {
            const ListPolygon polygon{quad[0], quad[1], quad[2], quad[3]};
            return tovak::ui::mapped::AverageOver(
                source, quad, ListArea(polygon),
                [&](float px, float py) {
                    return ListCoverage(Point2{px, py}, polygon);
                },
                out);
        });
}

} // namespace Bench
