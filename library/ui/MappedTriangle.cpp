#include "library/ui/MappedTriangle.h"

#include "engine/graphics/MemoryImage.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tovak {
namespace ui {

namespace {

// Points closer than this (squared distance, about 1e-8) are one point.
float NearDuplicate()
{
    uint32_t bits = 0x322BCC76u;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float Dot(const Point2& a, const Point2& b) { return a.x * b.x + a.y * b.y; }

int Side(float d)
{
    if (d > 0.0f)
        return 1;
    if (d == 0.0f)
        return 0;
    return -1; // negative or not a number
}

// The loop bounds over pixels touched by a box: first at floor(min) when positive
// else 0, end at ceil(max) held to the image size.
void PixelRange(float minV, float maxV, int size, int& first, int& end)
{
    float limit = static_cast<float>(size);
    first = minV > 0.0f ? (minV < limit ? static_cast<int>(std::floor(minV)) : size) : 0;
    float top = std::ceil(maxV);
    if (!(top > static_cast<float>(first)))
        end = first; // also for a value that is not a number
    else
        end = top >= limit ? size : static_cast<int>(top);
}

} // namespace

Polygon::Polygon(std::initializer_list<Point2> points)
{
    for (const Point2& p : points)
        push_back(p);
}

void Polygon::push_back(const Point2& p)
{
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
    return Side(pc - e) != Side(qc - e);
}

Point2 ClipEdge::intersect(const Point2& p, const Point2& q) const
{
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
    if (!(abab > 0.0f) || !(acac > 0.0f))
        return;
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
            if (!(dx * dx + dy * dy < nearDuplicate))
                polygon.push_back(p);
        }
    }
    return polygon_area(polygon);
}

bool average_color(Engine::MemoryImage& source, const Point2 quad[4], ColorSum& out)
{
    Polygon polygon{quad[0], quad[1], quad[2], quad[3]};
    float total = polygon_area(polygon);
    if (!(total > 0.0f) || !std::isfinite(total))
        return false;
    float minX = quad[0].x, maxX = quad[0].x, minY = quad[0].y, maxY = quad[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::fmin(minX, quad[i].x);
        maxX = std::fmax(maxX, quad[i].x);
        minY = std::fmin(minY, quad[i].y);
        maxY = std::fmax(maxY, quad[i].y);
    }
    int x0, x1, y0, y1;
    PixelRange(minX, maxX, source.GetWidth(), x0, x1);
    PixelRange(minY, maxY, source.GetHeight(), y0, y1);
    const uint32_t* bits = source.GetBits();
    ColorSum sum;
    float px = static_cast<float>(x0);
    for (int x = x0; x < x1; ++x, px += 1.0f) {
        float py = static_cast<float>(y0);
        for (int y = y0; y < y1; ++y, py += 1.0f) {
            float area = pixel_coverage(Point2{px, py}, polygon);
            uint32_t t = bits[static_cast<size_t>(source.GetWidth()) * static_cast<size_t>(y) + static_cast<size_t>(x)];
            sum.r += static_cast<float>((t >> 16) & 0xFF) * area;
            sum.g += static_cast<float>((t >> 8) & 0xFF) * area;
            sum.b += static_cast<float>(t & 0xFF) * area;
            sum.a += static_cast<float>(t >> 24) * area;
        }
    }
    float scale = 1.0f / total;
    out.r = sum.r * scale;
    out.g = sum.g * scale;
    out.b = sum.b * scale;
    out.a = sum.a * scale;
    return std::isfinite(out.r) && std::isfinite(out.g) && std::isfinite(out.b) && std::isfinite(out.a);
}

void draw_mapped_triangle(Engine::MemoryImage& destination, Engine::MemoryImage& source, const MappedVertex& a,
    const MappedVertex& b, const MappedVertex& c)
{
    TriangleTexMap texMap(a, b, c);
    if (!texMap.valid())
        return; // no area: nothing to add
    Polygon triangle{Point2{a.x, a.y}, Point2{b.x, b.y}, Point2{c.x, c.y}};
    float minX = std::fmin(a.x, std::fmin(b.x, c.x)), maxX = std::fmax(a.x, std::fmax(b.x, c.x));
    float minY = std::fmin(a.y, std::fmin(b.y, c.y)), maxY = std::fmax(a.y, std::fmax(b.y, c.y));
    int x0, x1, y0, y1;
    PixelRange(minX, maxX, destination.GetWidth(), x0, x1);
    PixelRange(minY, maxY, destination.GetHeight(), y0, y1);
    if (x0 >= x1 || y0 >= y1)
        return;

    uint32_t* dest = destination.GetBits();
    source.GetBits();
    const float sourceW = static_cast<float>(source.GetWidth()), sourceH = static_cast<float>(source.GetHeight());
    float px = static_cast<float>(x0);
    for (int x = x0; x < x1; ++x, px += 1.0f) {
        float py = static_cast<float>(y0);
        for (int y = y0; y < y1; ++y, py += 1.0f) {
            float coverage = pixel_coverage(Point2{px, py}, triangle);
            if (!(coverage > 0.0f))
                continue;
            const Point2 corners[4] = {{px, py}, {px + 1.0f, py}, {px + 1.0f, py + 1.0f}, {px, py + 1.0f}};
            Point2 quad[4];
            for (int i = 0; i < 4; ++i) {
                float u, v;
                texMap.map(corners[i], u, v);
                quad[i] = Point2{u * sourceW, v * sourceH};
            }
            ColorSum avg;
            if (!average_color(source, quad, avg))
                continue; // a preimage without area keeps what the pixel holds
            uint32_t& d
                = dest[static_cast<size_t>(destination.GetWidth()) * static_cast<size_t>(y) + static_cast<size_t>(x)];
            auto add = [coverage](float average, uint32_t current) {
                float value = average * coverage + static_cast<float>(current);
                if (value > 255.0f)
                    value = 255.0f;
                return static_cast<uint32_t>(value);
            };
            uint32_t alpha = add(avg.a, d >> 24), red = add(avg.r, (d >> 16) & 0xFF);
            uint32_t green = add(avg.g, (d >> 8) & 0xFF), blue = add(avg.b, d & 0xFF);
            d = (alpha << 24) | (red << 16) | (green << 8) | blue;
        }
    }
}

} // namespace ui
} // namespace tovak
