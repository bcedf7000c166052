#pragma once
// One piece of a warped picture: four vertices, each a field position and the point of the
// picture's box (u, v in 0..1) it stands for. Vertices and edges follow the corners of the
// unwarped picture: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left; edge i runs from
// vertex i to vertex i + 1 (0 top, 1 right, 2 bottom, 3 left).
#include "library/Geometry.h"

#include <array>
#include <cstdint>

namespace tovak::brakken::logic {

// The line through `from` toward `to`, with a unit direction.
math::Line2 line_toward(const math::Point2<float>& from, const math::Point2<float>& to);

struct QuadVertex {
    math::Point2<float> position;
    math::Point2<float> box;
};

// How an edge is cut: whether it is a right or left edge (1) or a top or bottom one (0), the kind
// of the mid-line that crosses it, and which of its two opposite edges it is.
struct EdgeSplit {
    int32_t upright;
    int32_t mid_line_kind;
    int32_t second;
    friend bool operator==(const EdgeSplit&, const EdgeSplit&) = default;
};

struct Quad {
    std::array<QuadVertex, 4> vertices;

    // From vertex i to vertex i + 1.
    math::Vector2<float> edge(int i) const;
    // The first of the longest edges; 0 when all vertices coincide.
    int longest_edge() const;
    // Where the diagonals cross; vertex 0's position when they are parallel.
    math::Point2<float> centre() const;

    static EdgeSplit split_of_edge(int edge);
    // The edges the mid-line of kind k crosses: 1 and 3 for kind 0, 0 and 2 for kind 1.
    static std::array<int, 2> crossed_edges(int kind);
    // The edge joining corners i and j: the smaller index, but 3 for corners 0 and 3.
    static int edge_between(int i, int j);
};

} // namespace tovak::brakken::logic
