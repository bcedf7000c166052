#include "logic/Quad.h"

#include <algorithm>

namespace tovak::brakken::logic {

math::Line2 line_toward(const math::Point2<float>& from, const math::Point2<float>& to)
{
    return {from, math::normalized(to - from)};
}

math::Vector2<float> Quad::edge(int i) const
{
    return vertices[static_cast<size_t>((i + 1) % 4)].position - vertices[static_cast<size_t>(i)].position;
}

int Quad::longest_edge() const
{
    int longest = -1;
    float longest_length = -1.0f;
    for (int i = 0; i < 4; ++i) {
        math::Vector2<float> e = edge(i);
        float length = e.x * e.x + e.y * e.y;
        if (length > longest_length) {
            longest = i;
            longest_length = length;
        }
    }
    return longest;
}

math::Point2<float> Quad::centre() const
{
    const math::Point2<float>& v0 = vertices[0].position;
    const math::Point2<float>& v1 = vertices[1].position;
    const math::Point2<float>& v2 = vertices[2].position;
    const math::Point2<float>& v3 = vertices[3].position;
    // A diagonal of no length has no direction.
    if (v1 == v3 || v0 == v2)
        return v0;
    math::Point2<float> centre;
    if (!math::intersect_lines(line_toward(v1, v3), line_toward(v0, v2), centre))
        return v0;
    return centre;
}

EdgeSplit Quad::split_of_edge(int edge) { return {edge % 2, 1 - edge % 2, edge / 2}; }

std::array<int, 2> Quad::crossed_edges(int kind) { return kind == 0 ? std::array{1, 3} : std::array{0, 2}; }

int Quad::edge_between(int i, int j)
{
    if (std::min(i, j) == 0 && std::max(i, j) == 3)
        return 3;
    return std::min(i, j);
}

} // namespace tovak::brakken::logic
