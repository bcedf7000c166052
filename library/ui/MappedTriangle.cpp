/*
 * Holds the geometry behind drawing a mapped triangle: how much of a pixel a polygon covers, and
 * which texture position belongs to a destination point. pixel_coverage passes the polygon through
 * four ClipEdge steps and measures what is left with polygon_area, which adds up triangle_area
 * over a fan. A TriangleTexMap is built once per triangle, and valid must hold before map is
 * called, because map divides by distances the constructor may leave at zero. The faster drawing
 * repeats these float operations in the same order to get the same bits, so a change to the
 * arithmetic here has to be made there too.
 */
#include "library/ui/MappedTriangle.h"

#include "engine/graphics/MemoryImage.h"
#include "library/ui/MappedTriangleParts.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tovak {
namespace ui {

namespace {

float Dot(const Point2& a, const Point2& b) { return a.x * b.x + a.y * b.y; }

using mapped::NearDuplicate;
using mapped::Side;

} // namespace

Polygon::Polygon(std::initializer_list<Point2> points)
{
    for (const Point2& p : points)
        push_back(p);
}

void Polygon::push_back(const Point2& p)
{
    // A point past the sixteenth is dropped silently, which keeps the write inside the array.
    if (m_count < Capacity)
        m_points[m_count++] = p;
}

bool ClipEdge::inside(const Point2& p) const
{
    float d = (p.x - x) * nx + (p.y - y) * ny;
    return d >= 0.0f; // false for a value that is not a number
}

bool ClipEdge::crosses(const Point2& p, const Point2& q) const
{
    float e = horizontal ? y : x;
    float pc = horizontal ? p.y : p.x;
    float qc = horizontal ? q.y : q.x;
    // A point on the line counts as a third side, so an edge starting there also crosses.
    // intersect then returns that same point, and pixel_coverage drops the double.
    return Side(pc - e) != Side(qc - e);
}

Point2 ClipEdge::intersect(const Point2& p, const Point2& q) const
{
    // The divisor is not zero, since points on different sides differ in this coordinate. The
    // line's own coordinate is copied, not computed, so the new point lies exactly on it.
    if (horizontal)
        return Point2{p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y), y};
    return Point2{x, p.y + (x - p.x) * (q.y - p.y) / (q.x - p.x)};
}

TriangleTexMap::TriangleTexMap(const MappedVertex& a, const MappedVertex& b, const MappedVertex& c)
    : m_origin(a), m_dist_c(0.0f),
      m_dist_b(0.0f), m_perp_ab{0.0f, 0.0f}, m_perp_ac{0.0f, 0.0f}, m_duv_c{c.u - a.u, c.v - a.v}, m_duv_b{b.u - a.u,
                                                                                                       b.v - a.v},
      m_valid(false)
{
    Point2 ab{b.x - a.x, b.y - a.y};
    Point2 ac{c.x - a.x, c.y - a.y};
    float abab = Dot(ab, ab), acac = Dot(ac, ac), abac = Dot(ab, ac);
    // Written as negated tests so that a value that is not a number is turned away as well.
    if (!(abab > 0.0f) || !(acac > 0.0f))
        return;
    // Taking from ac its projection on ab leaves the part perpendicular to ab. With a (0,0), b
    // (4,0) and c (1,2), k1 is 0.25 and pab is (0,2); for points in one line it shrinks to nothing
    // and the map stays invalid.
    float k1 = abac / abab;
    Point2 pab{ac.x - k1 * ab.x, ac.y - k1 * ab.y};
    float k2 = abac / acac;
    Point2 pac{ab.x - k2 * ac.x, ab.y - k2 * ac.y};
    float lab = std::sqrt(Dot(pab, pab)), lac = std::sqrt(Dot(pac, pac));
    if (!(lab > 0.0f) || !(lac > 0.0f))
        return;
    float iab = 1.0f / lab, iac = 1.0f / lac;
    m_perp_ab = Point2{pab.x * iab, pab.y * iab};
    m_perp_ac = Point2{pac.x * iac, pac.y * iac};
    m_dist_c = Dot(ac, m_perp_ab);
    m_dist_b = Dot(ab, m_perp_ac);
    m_valid = m_dist_c != 0.0f && m_dist_b != 0.0f && std::isfinite(m_dist_c) && std::isfinite(m_dist_b);
}

void TriangleTexMap::map(const Point2& p, float& u, float& v) const
{
    Point2 d{p.x - m_origin.x, p.y - m_origin.y};
    // gamma is the distance from side ab as a share of c's distance: 0 on ab, 1 at c. beta does
    // the same for b. In the triangle above, (2,1) gives gamma 0.5 and beta 0.375.
    float gamma = Dot(d, m_perp_ab) / m_dist_c;
    float beta = Dot(d, m_perp_ac) / m_dist_b;
    u = beta * m_duv_b.x + (gamma * m_duv_c.x + m_origin.u);
    v = beta * m_duv_b.y + (gamma * m_duv_c.y + m_origin.v);
}

float triangle_area(const Point2& p, const Point2& q, const Point2& r)
{
    auto length = [](const Point2& a, const Point2& b) {
        float dx = a.x - b.x, dy = a.y - b.y;
        return std::sqrt(dx * dx + dy * dy);
    };
    float d1 = length(p, q), d2 = length(q, r), d3 = length(r, p);
    float s = (d3 + d2 + d1) * 0.5f;
    float product = (s - d3) * (s - d2) * (s - d1) * s;
    // Heron's formula: sides 3, 4 and 5 give s = 6, a product of 36 and an area of 6. Rounding can
    // push the product of a very thin triangle below zero, where the root would not be a number.
    return product > 0.0f ? std::sqrt(product) : 0.0f;
}

float polygon_area(const Polygon& polygon)
{
    if (polygon.size() < 3)
        return 0.0f;
    float area = 0.0f;
    for (size_t i = 1; i + 1 < polygon.size(); ++i)
        area += triangle_area(polygon[0], polygon[i], polygon[i + 1]);
    return area;
}

float pixel_coverage(const Point2& corner, Polygon polygon)
{
    const ClipEdge edges[4] = {
        {corner.x, corner.y, 1.0f, 0.0f, false},
        {corner.x, corner.y, 0.0f, 1.0f, true},
        {corner.x + 1.0f, corner.y + 1.0f, -1.0f, 0.0f, false},
        {corner.x + 1.0f, corner.y + 1.0f, 0.0f, -1.0f, true},
    };
    const float nearDuplicate = NearDuplicate();
    for (const ClipEdge& edge : edges) {
        if (polygon.size() < 3)
            break;
        // Each point is kept when inside, and followed by the crossing point of its edge.
        Polygon clipped;
        size_t n = polygon.size();
        for (size_t i = 0; i < n; ++i) {
            const Point2& p = polygon[i];
            const Point2& q = polygon[(i + 1) % n];
            if (edge.inside(p))
                clipped.push_back(p);
            if (edge.crosses(p, q))
                clipped.push_back(edge.intersect(p, q));
        }
        if (clipped.size() < 3) {
            polygon = clipped;
            break;
        }
        // Drop points that coincide with their successor.
        polygon.clear();
        n = clipped.size();
        for (size_t i = 0; i < n; ++i) {
            const Point2& p = clipped[i];
            const Point2& q = clipped[(i + 1) % n];
            float dx = p.x - q.x, dy = p.y - q.y;
            // The last point is compared with the first, so the closing edge is covered too. The
            // negated test keeps a point whose distance is not a number.
            if (!(dx * dx + dy * dy < nearDuplicate))
                polygon.push_back(p);
        }
    }
    return polygon_area(polygon);
}

} // namespace ui
} // namespace tovak
