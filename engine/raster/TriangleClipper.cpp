#include "engine/raster/TriangleClipper.h"

#include <cstdint>

namespace Engine {
namespace {

enum class Bound { Left, Right, Top, Bottom };

bool IsOutside(const TexturedVertex& v, Bound bound, float limit)
{
    switch (bound) {
    case Bound::Left:
        return v.mX < limit;
    case Bound::Right:
        return v.mX > limit;
    case Bound::Top:
        return v.mY < limit;
    case Bound::Bottom:
        return v.mY > limit;
    }
    return false;
}

// The crossing of the segment from the outside vertex a toward the inside vertex b.
// Measuring from the outside vertex makes two triangles that share an edge cut it
// at the same point whatever their winding.
TexturedVertex Crossing(const TexturedVertex& a, const TexturedVertex& b, Bound bound, float limit)
{
    const bool alongX = bound == Bound::Left || bound == Bound::Right;
    const double ac = alongX ? a.mX : a.mY;
    const double bc = alongX ? b.mX : b.mY;
    const double t = (double(limit) - ac) / (bc - ac);
    auto lerp = [t](float from, float to) { return static_cast<float>(from + (double(to) - from) * t); };
    TexturedVertex v;
    v.mX = lerp(a.mX, b.mX);
    v.mY = lerp(a.mY, b.mY);
    v.mU = lerp(a.mU, b.mU);
    v.mV = lerp(a.mV, b.mV);
    v.mColor = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int from = static_cast<int>((a.mColor >> shift) & 0xFF);
        const int to = static_cast<int>((b.mColor >> shift) & 0xFF);
        const int channel = static_cast<int>(from + (to - from) * t); // toward zero
        v.mColor |= static_cast<uint32_t>(channel & 0xFF) << shift;
    }
    return v;
}

// One Sutherland-Hodgman stage; returns the length of the output list.
int ClipStage(const TexturedVertex* const* input, int count, const TexturedVertex** output, Bound bound, float limit,
    TriangleClipPool& pool)
{
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const TexturedVertex* s = input[i];
        const TexturedVertex* p = input[i + 1 < count ? i + 1 : 0];
        const bool sOut = IsOutside(*s, bound, limit);
        const bool pOut = IsOutside(*p, bound, limit);
        if (!sOut)
            output[written++] = s;
        if (sOut != pOut) {
            TexturedVertex& made = pool.mVertices[pool.mCount++];
            made = sOut ? Crossing(*s, *p, bound, limit) : Crossing(*p, *s, bound, limit);
            output[written++] = &made;
        }
    }
    output[written] = nullptr;
    return written;
}

} // namespace

int ClipTriangleToRect(const TexturedVertex* const triangle[3], const TexturedVertex* output[kClipListSize], float left,
    float right, float top, float bottom, TriangleClipPool& pool)
{
    pool.mCount = 0;
    // A triangle inside every bound passes each stage unchanged.
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const TexturedVertex& v = *triangle[i];
        inside = inside && !(v.mX < left) && !(v.mX > right) && !(v.mY < top) && !(v.mY > bottom);
    }
    if (inside) {
        output[0] = triangle[0];
        output[1] = triangle[1];
        output[2] = triangle[2];
        output[3] = nullptr;
        return 3;
    }
    const TexturedVertex* between[kClipListSize];

    // Stages alternate between the own list and the output list, so the last one
    // writes the output.
    int count = ClipStage(triangle, 3, between, Bound::Left, left, pool);
    if (count < 3)
        return output[0] = nullptr, 0;
    count = ClipStage(between, count, output, Bound::Right, right, pool);
    if (count < 3)
        return output[0] = nullptr, 0;
    count = ClipStage(output, count, between, Bound::Top, top, pool);
    if (count < 3)
        return output[0] = nullptr, 0;
    count = ClipStage(between, count, output, Bound::Bottom, bottom, pool);
    if (count < 3)
        return output[0] = nullptr, 0;
    return count;
}

} // namespace Engine
