// The mapped triangle as the game draws it: the same arithmetic as the reference drawing, with
// the work that cannot change a bit left out. A pixel square far outside a polygon (beyond one of
// its sides, or beyond one side of the square) gets nothing; one far inside gets the area the
// clipping of a whole square always yields; a polygon far inside one square is its own clipping.
// Every other square is clipped as the reference clips it, in arrays on the stack, leaving out the
// steps whose line lies beyond the polygon's box and sharing a column's first cut.
#include "engine/graphics/MemoryImage.h"
#include "library/ui/MappedTriangle.h"
#include "library/ui/MappedTriangleParts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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

// The reference's capacity of a polygon.
constexpr int kCapacity = static_cast<int>(Polygon::Capacity);

// Coordinates below this size keep the rounding of the clipping's crossing points far below the
// clearance, so that a polygon's box tells which lines cannot cut it; beyond it every square is
// clipped in full.
constexpr float kQuietCoordinate = 4096.0f;

// One clipping step of the reference, from `in` (n points, at most 8) into `out`: each point kept
// when inside, followed by the crossing point of its edge when the edge changes side, then the
// points that coincide with their successor dropped. Each point is dropped or kept as soon as its
// successor comes. Gives the count left, 0 when fewer than three came (the reference stops
// there); `distinct` tells whether none was dropped, when no two neighbours left are near.
template <int E>
int clip(const Point2* in, int n, Point2* out, const SquareSide<E>& side, float near_duplicate, bool& distinct)
{
    const float e = SquareSide<E>::horizontal ? side.y : side.x;
    auto near = [near_duplicate](const Point2& p, const Point2& q) {
        const float dx = p.x - q.x, dy = p.y - q.y;
        return dx * dx + dy * dy < near_duplicate;
    };
    int count = 0, left = 0;
    Point2 first{}, pending{};
    auto push = [&](const Point2& p) {
        if (count == 0)
            first = p;
        else if (!near(pending, p))
            out[left++] = pending;
        pending = p;
        ++count;
    };
    auto side_of = [&](const Point2& p) { return Side((SquareSide<E>::horizontal ? p.y : p.x) - e); };
    const int first_side = side_of(in[0]);
    int side_p = first_side;
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 < n ? i + 1 : 0;
        const int side_q = j == 0 ? first_side : side_of(in[j]);
        if (side.inside(in[i]))
            push(in[i]);
        if (side_p != side_q)
            push(side.intersect(in[i], in[j]));
        side_p = side_q;
    }
    if (count < 3)
        return 0;
    if (!near(pending, first))
        out[left++] = pending;
    distinct = left == count;
    return left;
}

// polygon_area of the points.
float fan_area(const Point2* p, int n)
{
    float area = 0.0f;
    for (int i = 1; i + 1 < n; ++i)
        area += triangle_area(p[0], p[i], p[i + 1]);
    return area;
}

// pixel_coverage of a convex polygon of three or four points, bit for bit, square after square.
// A step whose line lies beyond the polygon's box by the clearance keeps every point, and so
// keeps the polygon when no two neighbours are near: it is left out. The cut at a square's left
// side depends on the column alone (the row enters it multiplied by zero), so that the squares
// of one column, asked one after the other, share it. Polygons of other sizes or far-out
// coordinates are clipped the plain way.
class SquareClipper {
public:
    SquareClipper(const Point2* points, int count, float near_duplicate)
        : m_count(count), m_near_duplicate(near_duplicate)
    {
        m_quiet = true;
        for (int i = 0; i < count; ++i) {
            m_points[i] = points[i];
            m_quiet = m_quiet && std::fabs(points[i].x) < kQuietCoordinate && std::fabs(points[i].y) < kQuietCoordinate;
        }
        if (!m_quiet)
            return;
        m_min_x = m_max_x = points[0].x;
        m_min_y = m_max_y = points[0].y;
        m_distinct = true;
        for (int i = 0; i < count; ++i) {
            m_min_x = std::fmin(m_min_x, points[i].x);
            m_max_x = std::fmax(m_max_x, points[i].x);
            m_min_y = std::fmin(m_min_y, points[i].y);
            m_max_y = std::fmax(m_max_y, points[i].y);
            const Point2& q = points[i + 1 < count ? i + 1 : 0];
            const float dx = points[i].x - q.x, dy = points[i].y - q.y;
            m_distinct = m_distinct && !(dx * dx + dy * dy < near_duplicate);
        }
    }

    float area(float px, float py)
    {
        if (m_count < 3)
            return 0.0f;
        if (!m_quiet)
            return plain(px, py);
        Point2 a[2 * kCapacity], b[2 * kCapacity];
        const Point2* polygon = m_points;
        int n = m_count;
        bool distinct = m_distinct;
        // False when the polygon has grown beyond what the steps here take.
        auto step = [&](auto side, bool cuts) {
            if (!cuts && distinct)
                return true;
            if (n > 8)
                return false;
            Point2* out = polygon == a ? b : a;
            n = clip(polygon, n, out, side, m_near_duplicate, distinct);
            polygon = out;
            return true;
        };
        if (px == m_column) {
            polygon = m_left;
            n = m_left_count;
            distinct = m_left_distinct;
        } else {
            step(SquareSide<0>{px, py}, !(m_min_x > px + kClearance));
            m_column = px;
            m_left_count = n;
            m_left_distinct = distinct;
            std::copy(polygon, polygon + n, m_left);
            polygon = m_left;
        }
        if (n < 3)
            return 0.0f;
        if (!step(SquareSide<1>{px, py}, !(m_min_y > py + kClearance)))
            return plain(px, py);
        if (n < 3)
            return 0.0f;
        if (!step(SquareSide<2>{px + 1.0f, py + 1.0f}, !(m_max_x < px + 1.0f - kClearance)))
            return plain(px, py);
        if (n < 3)
            return 0.0f;
        if (!step(SquareSide<3>{px + 1.0f, py + 1.0f}, !(m_max_y < py + 1.0f - kClearance)))
            return plain(px, py);
        return n < 3 ? 0.0f : fan_area(polygon, n);
    }

private:
    // The clipping the plain way, for far-out coordinates or a polygon grown beyond what the
    // steps here take.
    float plain(float px, float py) const
    {
        Polygon polygon;
        for (int i = 0; i < m_count; ++i)
            polygon.push_back(m_points[i]);
        return pixel_coverage(Point2{px, py}, polygon);
    }

    Point2 m_points[4] = {};
    int m_count;
    float m_near_duplicate;
    bool m_quiet;
    bool m_distinct = false;
    float m_min_x = 0.0f, m_max_x = 0.0f, m_min_y = 0.0f, m_max_y = 0.0f;
    // The last column's cut at its left side.
    float m_column = std::numeric_limits<float>::quiet_NaN();
    Point2 m_left[2 * kCapacity];
    int m_left_count = 0;
    bool m_left_distinct = false;
};

// A convex polygon given by its corners, with the lines of its sides, so that a square can be
// placed against it quickly.
class ConvexShape {
public:
    ConvexShape(const Point2* points, int count, float near_duplicate)
        : m_count(count), m_clipper(points, count, near_duplicate)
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
    float square_area(float px, float py, float whole)
    {
        switch (place(px, py)) {
        case outside:
            return 0.0f;
        case inside:
            return whole;
        default:
            return m_clipper.area(px, py);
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
    SquareClipper m_clipper;
};

// The area the reference's clipping gives a whole square: its corners come out exact, in some
// order around it, and any fan of them is two triangles of sides 1, 1 and the diagonal.
float whole_square_area()
{
    static const float area = [] {
        const Point2 around[3] = {{-8.0f, -8.0f}, {24.0f, -8.0f}, {-8.0f, 24.0f}};
        return SquareClipper(around, 3, NearDuplicate()).area(2.0f, 3.0f);
    }();
    return area;
}

// average_color, bit for bit.
bool average(Engine::MemoryImage& source, const Point2 quad[4], float near_duplicate, ColorSum& out)
{
    const float total = fan_area(quad, 4);
    // A quad of consecutive near-duplicate corners loses points in the clipping: no shortcut then.
    bool distinct = true;
    for (int i = 0; i < 4; ++i) {
        const float dx = quad[i].x - quad[(i + 1) % 4].x, dy = quad[i].y - quad[(i + 1) % 4].y;
        distinct = distinct && !(dx * dx + dy * dy < near_duplicate);
    }
    ConvexShape shape(quad, 4, near_duplicate);
    const float whole = whole_square_area();
    return mapped::AverageOver(
        source, quad, total,
        [&](float px, float py) { return distinct && shape.within(px, py) ? total : shape.square_area(px, py, whole); },
        out);
}

} // namespace

void draw_mapped_triangle(Engine::MemoryImage& destination, Engine::MemoryImage& source, const MappedVertex& a,
    const MappedVertex& b, const MappedVertex& c)
{
    const Point2 triangle[3] = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}};
    const float near_duplicate = NearDuplicate();
    ConvexShape shape(triangle, 3, near_duplicate);
    const float whole = whole_square_area();
    mapped::AddTriangle(
        destination, source, a, b, c, [&](float px, float py) { return shape.square_area(px, py, whole); },
        [&](const Point2 quad[4], ColorSum& out) { return average(source, quad, near_duplicate, out); });
}

} // namespace ui
} // namespace tovak
