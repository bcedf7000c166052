/*
 * Stores vertices in a growing list and clips a polygon against one attribute bound at a time, in
 * the Sutherland-Hodgman manner. Both public clippers pass their comparison to Clip, which walks
 * the edges of one list and adds the surviving vertices to another. To cut by several bounds, a
 * caller feeds each result into the next call, alternating between two lists.
 */
#include "engine/graphics/D3DVertexList.h"

#include <algorithm>

namespace Engine {

using platform::dd::TLVertex;

// The vertex must not be an element of this same list, because growing can free the block it lives
// in.
void VertexList::Add(const TLVertex& vertex)
{
    if (mCount == mCapacity) {
        const int capacity = mCapacity * 2;
        auto grown = std::make_unique<TLVertex[]>(static_cast<size_t>(capacity));
        // Data() must still give the old storage here; it switches once mHeap is set.
        std::copy(Data(), Data() + mCount, grown.get());
        mHeap = std::move(grown);
        mCapacity = capacity;
    }
    Data()[mCount++] = vertex;
}

namespace {

float Attribute(const TLVertex& v, int attribute)
{
    switch (attribute) {
    case kClipX:
        return v.sx;
    case kClipY:
        return v.sy;
    case kClipZ:
        return v.sz;
    case kClipU:
        return v.tu;
    default:
        return v.tv;
    }
}

// The point at t along the edge from `from` to `to`: position and texture interpolated, depth,
// rhw and specular taken from `from`, each colour channel interpolated and truncated.
TLVertex Intersect(const TLVertex& from, const TLVertex& to, float t)
{
    TLVertex v = from;
    v.sx = from.sx + t * (to.sx - from.sx);
    v.sy = from.sy + t * (to.sy - from.sy);
    v.tu = from.tu + t * (to.tu - from.tu);
    v.tv = from.tv + t * (to.tv - from.tv);
    if (from.color != to.color) {
        uint32_t color = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const float a = static_cast<float>((from.color >> shift) & 0xFF);
            const float b = static_cast<float>((to.color >> shift) & 0xFF);
            color |= (static_cast<uint32_t>(static_cast<int>(a + t * (b - a))) & 0xFF) << shift;
        }
        v.color = color;
    }
    return v;
}

// The two lists must differ, since `out` is emptied before `in` is read.
template <typename Inside>
void Clip(int attribute, float bound, const VertexList& in, VertexList& out, Inside inside)
{
    out.Clear();
    const int count = in.Count();
    if (count < 2)
        return;
    // Starting from the last vertex includes the closing edge.
    const TLVertex* previous = &in[count - 1];
    for (int i = 0; i < count; ++i) {
        const TLVertex& current = in[i];
        const float p = Attribute(*previous, attribute), c = Attribute(current, attribute);
        const bool previousIn = inside(p), currentIn = inside(c);
        // The sides differ, so c - p is not zero: p = 4, c = 16 and bound 10 give t = 0.5. The
        // crossing goes in before the current vertex to preserve the winding.
        if (previousIn != currentIn)
            out.Add(Intersect(*previous, current, (bound - p) / (c - p)));
        if (currentIn)
            out.Add(current);
        previous = &current;
    }
}

} // namespace

void ClipPolygonAbove(int attribute, float bound, const VertexList& in, VertexList& out)
{
    Clip(attribute, bound, in, out, [bound](float value) { return value >= bound; });
}

void ClipPolygonBelow(int attribute, float bound, const VertexList& in, VertexList& out)
{
    Clip(attribute, bound, in, out, [bound](float value) { return value < bound; });
}

} // namespace Engine
