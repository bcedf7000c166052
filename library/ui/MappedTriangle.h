#pragma once

// Drawing one triangle of a source image into a memory image by exact area
// sampling: every destination pixel the triangle touches receives the source's
// average over the pixel's preimage, weighted by the part of the pixel the
// triangle covers, added channel by channel and saturated at 255. Triangles that
// tile a region thus build an anti-aliased warp of the source in a destination
// cleared to zero. All arithmetic is single-precision float.

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace Engine {
class MemoryImage;
}

namespace tovak {
namespace ui {

// A vertex: destination position in pixels, texture position 0..1 across the source.
struct MappedVertex {
    float x;
    float y;
    float u;
    float v;
};

struct Point2 {
    float x;
    float y;
};

// A small convex polygon, its last point joined back to the first.
class Polygon {
public:
    static constexpr size_t Capacity = 16;

    Polygon() = default;
    Polygon(std::initializer_list<Point2> points);

    size_t size() const { return m_count; }
    const Point2& operator[](size_t i) const { return m_points[i]; }
    void push_back(const Point2& p);
    void clear() { m_count = 0; }

private:
    Point2 m_points[Capacity] = {};
    size_t m_count = 0;
};

// One edge of a pixel square: an axis-parallel line with an inside.
struct ClipEdge {
    float x; // a point on the line
    float y;
    float nx; // the inward normal
    float ny;
    bool horizontal; // the line is y = this->y, else x = this->x

    bool inside(const Point2& p) const;
    // The segment from p to q changes side of the line (a point on it is a side of its own).
    bool crosses(const Point2& p, const Point2& q) const;
    // Where the line through p and q meets the edge's line; only called when crosses holds.
    Point2 intersect(const Point2& p, const Point2& q) const;
};

// The affine map from destination positions to texture positions of one triangle.
class TriangleTexMap {
public:
    TriangleTexMap(const MappedVertex& a, const MappedVertex& b, const MappedVertex& c);

    // False when the triangle has no area, so that no map exists.
    bool valid() const { return m_valid; }
    void map(const Point2& p, float& u, float& v) const;

    // The terms map works with, for a drawing that maps many points in its own loop with the same
    // operations in the same order (and so the same bits).
    struct Terms {
        MappedVertex origin;
        float dist_c, dist_b;
        Point2 perp_ab, perp_ac, duv_c, duv_b;
    };
    Terms terms() const { return {m_origin, m_dist_c, m_dist_b, m_perp_ab, m_perp_ac, m_duv_c, m_duv_b}; }

private:
    MappedVertex m_origin;
    float m_dist_c;
    float m_dist_b;
    Point2 m_perp_ab;
    Point2 m_perp_ac;
    Point2 m_duv_c;
    Point2 m_duv_b;
    bool m_valid;
};

// Red, green, blue and alpha on the scale 0..255.
struct ColorSum {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

float triangle_area(const Point2& p, const Point2& q, const Point2& r);
float polygon_area(const Polygon& polygon);
// The area of the part of the polygon inside the unit square whose top-left corner is corner.
float pixel_coverage(const Point2& corner, Polygon polygon);

// Adds the triangle a, b, c of the source into the destination's pixels. A
// triangle without area leaves the destination unchanged. The destination is
// not told that its bits changed: the caller does that once after its mesh.
void draw_mapped_triangle(Engine::MemoryImage& destination, Engine::MemoryImage& source, const MappedVertex& a,
    const MappedVertex& b, const MappedVertex& c);
// The forms of draw_mapped_triangle this processor runs, the plain one first, then one built for
// wider instructions where the processor has them: the same bits at different speeds. The
// drawing uses the last.
using MappedTriangleForm = void (*)(Engine::MemoryImage& destination, Engine::MemoryImage& source,
    const MappedVertex& a, const MappedVertex& b, const MappedVertex& c);
std::vector<MappedTriangleForm> mapped_triangle_forms();

} // namespace ui
} // namespace tovak
