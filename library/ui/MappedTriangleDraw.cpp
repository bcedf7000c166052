// The mapped triangle as the game draws it: the same arithmetic as the reference drawing, with
// the work that cannot change a bit left out. A pixel square far outside a polygon (beyond one of
// its sides, or beyond one side of the square) gets nothing; one far inside gets the area the
// clipping of a whole square always yields; a polygon far inside one square is its own clipping.
// Every other square is clipped as the reference clips it, in arrays on the stack.
#include "engine/graphics/MemoryImage.h"
#include "library/ui/MappedTriangle.h"
#include "library/ui/MappedTriangleParts.h"

#include <cmath>
#include <cstdint>

namespace tovak {
namespace ui {

namespace {

// How far (in pixels) a square must lie from a polygon's side for the shortcuts: far beyond the
// rounding of any coordinate the drawing meets.
constexpr float kClearance = 1.0f / 16.0f;

using mapped::NearDuplicate;
using mapped::Side;

// One side of the square, as the reference's ClipEdge with its fields fixed: 0 left, 1 top,
// 2 right, 3 bottom.
template <int E>
struct SquareSide {
    float x, y; // the edge's point
    static constexpr float nx = E == 0 ? 1.0f : E == 2 ? -1.0f : 0.0f;
    static constexpr float ny = E == 1 ? 1.0f : E == 3 ? -1.0f : 0.0f;
    static constexpr bool horizontal = E == 1 || E == 3;

    bool inside(const Point2& p) const { return (p.x - x) * nx + (p.y - y) * ny >= 0.0f; }
    Point2 intersect(const Point2& p, const Point2& q) const
    {
        if (horizontal)
            return Point2{p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y), y};
        return Point2{x, p.y + (x - p.x) * (q.y - p.y) / (q.x - p.x)};
    }
};

struct Points {
    Point2 p[Polygon::Capacity];
    int n = 0;
    void push(const Point2& point)
    {
        if (n < static_cast<int>(Polygon::Capacity))
            p[n++] = point;
    }
};

// One clipping step of the reference: false when fewer than three points are left (the polygon
// then holds what the step kept).
template <int E>
bool clip(Points& polygon, const SquareSide<E>& side, float near_duplicate)
{
    Points clipped;
    const int n = polygon.n;
    // Each point's tests once: whether it is kept, and on which side of the line it lies.
    bool kept[Polygon::Capacity];
    int sides[Polygon::Capacity];
    const float e = SquareSide<E>::horizontal ? side.y : side.x;
    bool all_kept = true;
    for (int i = 0; i < n; ++i) {
        const Point2& p = polygon.p[i];
        kept[i] = side.inside(p);
        sides[i] = Side((SquareSide<E>::horizontal ? p.y : p.x) - e);
        all_kept = all_kept && kept[i] && sides[i] == sides[0];
    }
    // Every point kept and none crossing: the step keeps the polygon as it is, unless two
    // neighbours are near duplicates.
    if (all_kept) {
        bool distinct = true;
        for (int i = 0; i < n && distinct; ++i) {
            const Point2& p = polygon.p[i];
            const Point2& q = polygon.p[i + 1 < n ? i + 1 : 0];
            const float dx = p.x - q.x, dy = p.y - q.y;
            distinct = !(dx * dx + dy * dy < near_duplicate);
        }
        if (distinct)
            return true;
    }
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 < n ? i + 1 : 0;
        if (kept[i])
            clipped.push(polygon.p[i]);
        if (sides[i] != sides[j])
            clipped.push(side.intersect(polygon.p[i], polygon.p[j]));
    }
    if (clipped.n < 3) {
        polygon = clipped;
        return false;
    }
    polygon.n = 0;
    for (int i = 0; i < clipped.n; ++i) {
        const Point2& p = clipped.p[i];
        const Point2& q = clipped.p[i + 1 < clipped.n ? i + 1 : 0];
        const float dx = p.x - q.x, dy = p.y - q.y;
        if (!(dx * dx + dy * dy < near_duplicate))
            polygon.push(p);
    }
    return true;
}

float area_of(const Points& polygon)
{
    if (polygon.n < 3)
        return 0.0f;
    float area = 0.0f;
    for (int i = 1; i + 1 < polygon.n; ++i)
        area += triangle_area(polygon.p[0], polygon.p[i], polygon.p[i + 1]);
    return area;
}

// pixel_coverage, bit for bit.
float clipped_area(float px, float py, const Point2* points, int count, float near_duplicate)
{
    Points polygon;
    for (int i = 0; i < count; ++i)
        polygon.push(points[i]);
    if (polygon.n >= 3 && clip(polygon, SquareSide<0>{px, py}, near_duplicate) && polygon.n >= 3
        && clip(polygon, SquareSide<1>{px, py}, near_duplicate) && polygon.n >= 3
        && clip(polygon, SquareSide<2>{px + 1.0f, py + 1.0f}, near_duplicate) && polygon.n >= 3)
        clip(polygon, SquareSide<3>{px + 1.0f, py + 1.0f}, near_duplicate);
    return area_of(polygon);
}

// A convex polygon given by its corners, with the lines of its sides, so that a square can be
// placed against it quickly.
class ConvexShape {
public:
    ConvexShape(const Point2* points, int count) : m_count(count)
    {
        for (int i = 0; i < count; ++i) {
            const Point2& a = points[i];
            const Point2& b = points[(i + 1) % count];
            m_points[i] = a;
            // The inward normal depends on the winding: fixed below once the area's sign is known.
            m_nx[i] = a.y - b.y;
            m_ny[i] = b.x - a.x;
            m_c[i] = -(m_nx[i] * a.x + m_ny[i] * a.y);
            // At least the normal's length: the clearance measured with it is at least as wide.
            const float length = std::fabs(m_nx[i]) + std::fabs(m_ny[i]);
            m_usable = m_usable && length > 0.0f && std::isfinite(length) && std::isfinite(m_c[i]);
            m_length[i] = length;
        }
        float twice_area = 0.0f;
        for (int i = 0; i < count; ++i)
            twice_area += m_points[i].x * m_points[(i + 1) % count].y - m_points[(i + 1) % count].x * m_points[i].y;
        m_usable = m_usable && std::isfinite(twice_area) && twice_area != 0.0f;
        const float sign = twice_area > 0.0f ? 1.0f : -1.0f;
        for (int i = 0; i < count && m_usable; ++i) {
            m_nx[i] *= sign;
            m_ny[i] *= sign;
            m_c[i] *= sign;
        }
        m_min_x = m_max_x = points[0].x;
        m_min_y = m_max_y = points[0].y;
        for (int i = 1; i < count; ++i) {
            m_min_x = points[i].x < m_min_x ? points[i].x : m_min_x;
            m_max_x = points[i].x > m_max_x ? points[i].x : m_max_x;
            m_min_y = points[i].y < m_min_y ? points[i].y : m_min_y;
            m_max_y = points[i].y > m_max_y ? points[i].y : m_max_y;
        }
    }

    enum Place { outside, inside, across };

    // Where the unit square at (px, py) lies: outside or inside the shape by the clearance at
    // least, or across its border.
    Place place(float px, float py) const
    {
        if (!m_usable)
            return across;
        if (m_max_x < px - kClearance || m_min_x > px + 1.0f + kClearance || m_max_y < py - kClearance
            || m_min_y > py + 1.0f + kClearance)
            return outside;
        bool all_inside = true;
        for (int i = 0; i < m_count; ++i) {
            // The square's corner farthest inside and farthest outside this side.
            const float at = m_nx[i] * px + m_ny[i] * py + m_c[i];
            const float lowest = at + (m_nx[i] < 0.0f ? m_nx[i] : 0.0f) + (m_ny[i] < 0.0f ? m_ny[i] : 0.0f);
            const float highest = at + (m_nx[i] > 0.0f ? m_nx[i] : 0.0f) + (m_ny[i] > 0.0f ? m_ny[i] : 0.0f);
            const float margin = kClearance * m_length[i];
            if (highest < -margin)
                return outside;
            if (lowest < margin)
                all_inside = false;
        }
        return all_inside ? inside : across;
    }

    // The part of the unit square at (px, py) the shape covers, as the reference's clipping finds
    // it; `whole` is what a square far inside gets.
    float square_area(float px, float py, float whole, float near_duplicate) const
    {
        switch (place(px, py)) {
        case outside:
            return 0.0f;
        case inside:
            return whole;
        default:
            return clipped_area(px, py, m_points, m_count, near_duplicate);
        }
    }

    // The shape lies inside the unit square at (px, py) by the clearance.
    bool within(float px, float py) const
    {
        return m_usable && m_min_x > px + kClearance && m_max_x < px + 1.0f - kClearance && m_min_y > py + kClearance
            && m_max_y < py + 1.0f - kClearance;
    }

private:
    Point2 m_points[4];
    float m_nx[4], m_ny[4], m_c[4], m_length[4];
    int m_count;
    bool m_usable = true;
    float m_min_x, m_max_x, m_min_y, m_max_y;
};

// The area the reference's clipping gives a whole square: its corners come out exact, in some
// order around it, and any fan of them is two triangles of sides 1, 1 and the diagonal.
float whole_square_area()
{
    static const float area = [] {
        const Point2 around[3] = {{-8.0f, -8.0f}, {24.0f, -8.0f}, {-8.0f, 24.0f}};
        return clipped_area(2.0f, 3.0f, around, 3, NearDuplicate());
    }();
    return area;
}

// average_color, bit for bit.
bool average(Engine::MemoryImage& source, const Point2 quad[4], float near_duplicate, ColorSum& out)
{
    Points corners;
    for (int i = 0; i < 4; ++i)
        corners.push(quad[i]);
    const float total = area_of(corners);
    // A quad of consecutive near-duplicate corners loses points in the clipping: no shortcut then.
    bool distinct = true;
    for (int i = 0; i < 4; ++i) {
        const float dx = quad[i].x - quad[(i + 1) % 4].x, dy = quad[i].y - quad[(i + 1) % 4].y;
        distinct = distinct && !(dx * dx + dy * dy < near_duplicate);
    }
    const ConvexShape shape(quad, 4);
    const float whole = whole_square_area();
    return mapped::AverageOver(
        source, quad, total,
        [&](float px, float py) {
            return distinct && shape.within(px, py) ? total : shape.square_area(px, py, whole, near_duplicate);
        },
        out);
}

} // namespace

void draw_mapped_triangle(Engine::MemoryImage& destination, Engine::MemoryImage& source, const MappedVertex& a,
    const MappedVertex& b, const MappedVertex& c)
{
    const Point2 triangle[3] = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}};
    const float near_duplicate = NearDuplicate();
    const ConvexShape shape(triangle, 3);
    const float whole = whole_square_area();
    mapped::AddTriangle(
        destination, source, a, b, c,
        [&](float px, float py) { return shape.square_area(px, py, whole, near_duplicate); },
        [&](const Point2 quad[4], ColorSum& out) { return average(source, quad, near_duplicate, out); });
}

} // namespace ui
} // namespace tovak
