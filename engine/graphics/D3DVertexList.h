#pragma once

// Vertex lists of the 3-D drawing and the polygon clipper that cuts them against one boundary at
// a time.

#include "platform/Direct3DTypes.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace Engine {

static_assert(
    std::is_trivially_copyable_v<platform::dd::TLVertex> && std::is_trivially_destructible_v<platform::dd::TLVertex>,
    "vertices live in the list's unset room as soon as they are written");

// Up to 100 vertices in place; more move to the heap, the capacity doubling.
class VertexList {
public:
    static constexpr int kInPlace = 100;

    VertexList() = default;
    VertexList(const VertexList&) = delete;
    VertexList& operator=(const VertexList&) = delete;

    int Count() const { return mCount; }
    int Capacity() const { return mCapacity; }
    platform::dd::TLVertex* Data() { return mHeap ? mHeap.get() : reinterpret_cast<platform::dd::TLVertex*>(mInPlace); }
    const platform::dd::TLVertex* Data() const
    {
        return mHeap ? mHeap.get() : reinterpret_cast<const platform::dd::TLVertex*>(mInPlace);
    }
    platform::dd::TLVertex& operator[](int i) { return Data()[i]; }
    const platform::dd::TLVertex& operator[](int i) const { return Data()[i]; }
    void Clear() { mCount = 0; }
    void Add(const platform::dd::TLVertex& vertex);

private:
    // Room left unset: a list is made for every clipped draw and mostly holds a few vertices, so
    // setting all of them to the vertex's defaults first cost more than the clipping. Only the
    // first mCount, each written by Add, are read.
    alignas(platform::dd::TLVertex) std::byte mInPlace[kInPlace * sizeof(platform::dd::TLVertex)];
    std::unique_ptr<platform::dd::TLVertex[]> mHeap;
    int mCount = 0;
    int mCapacity = kInPlace;
};

// Vertex attributes the clipper cuts by.
enum ClipAttribute { kClipX = 0, kClipY = 1, kClipZ = 2, kClipU = 3, kClipV = 4 };

// Keeps the part of the polygon `in` where the attribute is >= bound (Above) or < bound (Below);
// `out` is cleared first.
void ClipPolygonAbove(int attribute, float bound, const VertexList& in, VertexList& out);
void ClipPolygonBelow(int attribute, float bound, const VertexList& in, VertexList& out);

} // namespace Engine
