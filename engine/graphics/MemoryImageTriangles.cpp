#include "engine/graphics/MemoryImage.h"

#include "engine/graphics/Matrix3.h"
#include "engine/raster/SoftwareTriangle.h"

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

} // namespace

void MemoryImage::BlitMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect,
                             const Color& color, int drawMode, const Rect& srcRect, bool blend)
{
    image->mDrawn = true;
    MemoryImage* src = dynamic_cast<MemoryImage*>(image);
    uint32_t* bits = GetBits();
    Rect clip = ClipInside(clipRect, *this);
    if (src && src->mWidth > 0 && src->mHeight > 0 && clip.mWidth > 0 && clip.mHeight > 0) {
        float w = static_cast<float>(srcRect.mWidth), h = static_cast<float>(srcRect.mHeight);
        float imageW = static_cast<float>(src->mWidth), imageH = static_cast<float>(src->mHeight);
        float u0 = srcRect.mX / imageW, v0 = srcRect.mY / imageH;
        float u1 = (srcRect.mX + srcRect.mWidth) / imageW, v1 = (srcRect.mY + srcRect.mHeight) / imageH;
        TexturedVertex strip[4] = {
            {-w / 2, -h / 2, u0, v0, 0xFFFFFFFFu},
            {w / 2, -h / 2, u1, v0, 0xFFFFFFFFu},
            {-w / 2, h / 2, u0, v1, 0xFFFFFFFFu},
            {w / 2, h / 2, u1, v1, 0xFFFFFFFFu},
        };
        for (TexturedVertex& v : strip) {
            float tx, ty;
            matrix.TransformPoint(v.mX, v.mY, tx, ty);
            v.mX = tx + x - 0.5f;
            v.mY = ty + y - 0.5f;
        }
        SoftwareDrawTriangleStrip(strip, 4, src, color, drawMode, clip, bits,
                                  static_cast<uint32_t>(mWidth) * 4u, DestinationFormat(*this), blend, false);
    }
    OnBitsChanged();
}

void MemoryImage::BlitTexturedTriangles(Image* image, const TexturedVertex* vertices, int triangleCount,
                                        const Rect& clipRect, const Color& color, int drawMode, float tx, float ty,
                                        bool blend)
{
    if (image)
        image->mDrawn = true;
    MemoryImage* src = dynamic_cast<MemoryImage*>(image);
    uint32_t* bits = GetBits();
    Rect clip = ClipInside(clipRect, *this);
    if (clip.mWidth > 0 && clip.mHeight > 0) {
        for (int i = 0; i < triangleCount; ++i) {
            TexturedVertex strip[3];
            bool vertexColors = false;
            for (int k = 0; k < 3; ++k) {
                strip[k] = vertices[i * 3 + k];
                strip[k].mX += tx;
                strip[k].mY += ty;
                vertexColors = vertexColors || strip[k].mColor != 0;
            }
            SoftwareDrawTriangleStrip(strip, 3, src, color, drawMode, clip, bits,
                                      static_cast<uint32_t>(mWidth) * 4u, DestinationFormat(*this), blend,
                                      vertexColors);
        }
    }
    OnBitsChanged();
}

} // namespace Engine
