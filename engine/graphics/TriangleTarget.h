#pragma once

#include "engine/types/Color.h"
#include "engine/types/Rect.h"
#include "engine/types/TexturedVertex.h"

#include <cstdint>

namespace Engine {

class Matrix3;
class MemoryImage;

// Pixel memory the software triangle rasteriser draws into: the pixels, the bytes from one
// row to the next, the pixel-format code and the clip (kept inside the pixels). Memory
// images and locked surfaces both draw their matrix blits and triangle lists through it.
struct TriangleTarget {
    void* mBits;
    uint32_t mPitch;
    int mFormat;
    Rect mClip;

    // The part srcRect of texture as a quad centred on the origin, moved by matrix, then by
    // (x, y) less half a pixel.
    void DrawMatrixQuad(MemoryImage* texture, const Rect& srcRect, const Matrix3& matrix, float x, float y,
        const Color& color, int drawMode, bool blend) const;
    // Each three vertices one triangle, moved by (tx, ty); vertex colours where any is set.
    void DrawTriangleList(MemoryImage* texture, const TexturedVertex* vertices, int triangleCount, float tx, float ty,
        const Color& color, int drawMode, bool blend) const;
};

} // namespace Engine
