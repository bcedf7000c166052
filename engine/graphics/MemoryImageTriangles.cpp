#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/TriangleTarget.h"

namespace Engine {

namespace {

// The rasteriser's destination format for a memory image: plain RGB only when
// the owner fixed the image as having neither transparent nor translucent pixels.
int DestinationFormat(const MemoryImage& image)
{
    return (image.mForcedMode && !image.mHasTrans && !image.mHasAlpha) ? 0x888 : 0x8888;
}

// The rasteriser needs a clip inside the destination.
Rect ClipInside(const Rect& clipRect, const Image& image)
{
    return clipRect.Intersection(Rect(0, 0, image.mWidth, image.mHeight));
}

TriangleTarget TargetOf(const MemoryImage& image, uint32_t* bits, const Rect& clip)
{
    return {bits, static_cast<uint32_t>(image.mWidth) * 4u, DestinationFormat(image), clip};
}

} // namespace

void MemoryImage::BlitMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect,
    const Color& color, int drawMode, const Rect& srcRect, bool blend)
{
    image->mDrawn = true;
    MemoryImage* src = dynamic_cast<MemoryImage*>(image);
    uint32_t* bits = GetBits();
    Rect clip = ClipInside(clipRect, *this);
    if (src && src->mWidth > 0 && src->mHeight > 0 && clip.mWidth > 0 && clip.mHeight > 0)
        TargetOf(*this, bits, clip).DrawMatrixQuad(src, srcRect, matrix, x, y, color, drawMode, blend);
    OnBitsChanged();
}

void MemoryImage::BlitTexturedTriangles(Image* image, const TexturedVertex* vertices, int triangleCount,
    const Rect& clipRect, const Color& color, int drawMode, float tx, float ty, bool blend)
{
    if (image)
        image->mDrawn = true;
    MemoryImage* src = dynamic_cast<MemoryImage*>(image);
    uint32_t* bits = GetBits();
    Rect clip = ClipInside(clipRect, *this);
    if (clip.mWidth > 0 && clip.mHeight > 0)
        TargetOf(*this, bits, clip).DrawTriangleList(src, vertices, triangleCount, tx, ty, color, drawMode, blend);
    OnBitsChanged();
}

} // namespace Engine
