#pragma once

#include "engine/types/TexturedVertex.h"

namespace Engine {

// Room of a clipped polygon's vertex list, the terminating null included, and of
// the pool that holds the vertices the cutting creates.
constexpr int kClipListSize = 64;

// The vertices one clipping creates. Each caller keeps its own (the entry keeps
// one on its stack), so drawing on several threads at once is safe; pointers into
// it stay valid until it is reused.
struct TriangleClipPool {
    TexturedVertex mVertices[kClipListSize];
    int mCount = 0;
};

// Cuts the triangle against left, right, top and bottom (a vertex on a bound is
// inside) and writes the convex polygon that lies inside into output, ended by a
// null pointer. Returns its vertex count: 0, or 3 and more. Pointers of the result
// are the triangle's own or point into the pool, whose count starts at 0.
int ClipTriangleToRect(const TexturedVertex* const triangle[3], const TexturedVertex* output[kClipListSize], float left,
    float right, float top, float bottom, TriangleClipPool& pool);

} // namespace Engine
