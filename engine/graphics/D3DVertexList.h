#pragma once

// Vertex lists of the 3-D drawing and the polygon clipper that cuts them against one boundary at
// a time.

#include "platform/Direct3DTypes.h"

#include <cstddef>
#include <memory>

namespace Engine {

// Up to 100 vertices in place; more move to the heap, the capacity doubling.
class VertexList {
public:
    static constexpr int kInPlace = 100;

    VertexList() = default;
    VertexList(const VertexList&) = delete;
    VertexList& operator=(const VertexList&) = delete;

    int Count() const { return mCount; }
    int Capacity() const { return mCapacity; }
    platform::dd::TLVertex* Data() { return mHeap ? mHeap.get() : mInPlace; }
    const platform::dd::TLVertex* Data() const { return mHeap ? mHeap.get() : mInPlace; }
    platform::dd::TLVertex& operator[](int i) { return Data()[i]; }
    const platform::dd::TLVertex& operator[](int i) const { return Data()[i]; }
    void Clear() { mCount = 0; }
    void Add(const platform::dd::TLVertex& vertex);

private:
    platform::dd::TLVertex mInPlace[kInPlace];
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
