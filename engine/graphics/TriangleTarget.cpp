/*
 * Turns an image quad or a list of triangles into strips for the software rasteriser. Both methods
 * view the image through TextureOf, move local vertices into place and pass on the target's
 * pixels, format and clip, so the caller's vertices stay unchanged.
 */
#include "engine/graphics/TriangleTarget.h"

#include "engine/graphics/Matrix3.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/raster/SoftwareTriangle.h"

namespace Engine {
namespace {

// The rasteriser's view of a memory image (its alpha flags brought up to date); null stays null.
struct TextureOf {
    TextureView mView;
    const TextureView* mTexture = nullptr;

    explicit TextureOf(MemoryImage* image)
    {
        if (!image)
            return;
        image->UpdateAlphaFlags();
        mView.mBits = image->GetBits();
        mView.mWidth = image->GetWidth();
        mView.mHeight = image->GetHeight();
        // Rows follow each other without padding, so the pitch is the width in texels.
        mView.mPitch = image->GetWidth();
        mView.mFlags
            = (image->mHasAlpha ? TextureView::kHasAlpha : 0u) | (image->mHasTrans ? TextureView::kHasTrans : 0u);
        // This points into the object itself, so a copy would still refer to the view of the one
        // it was copied from.
        mTexture = &mView;
    }
};

} // namespace

void TriangleTarget::DrawMatrixQuad(MemoryImage* texture, const Rect& srcRect, const Matrix3& matrix, float x, float y,
    const Color& color, int drawMode, bool blend) const
{
    float w = static_cast<float>(srcRect.mWidth), h = static_cast<float>(srcRect.mHeight);
    // The image's size is read here, so texture must not be null, unlike in DrawTriangleList. For
    // an image 64 wide, a source starting at 16 and 32 wide gives u from 0.25 to 0.75.
    float imageW = static_cast<float>(texture->mWidth), imageH = static_cast<float>(texture->mHeight);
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
        // With an identity matrix, a width of 32 and x at 100, the left edge lands on 100 - 16 -
        // 0.5 = 83.5.
        v.mX = tx + x - 0.5f;
        v.mY = ty + y - 0.5f;
    }
    SoftwareDrawTriangleStrip(
        strip, 4, TextureOf(texture).mTexture, color, drawMode, mClip, mBits, mPitch, mFormat, blend, false);
}

void TriangleTarget::DrawTriangleList(MemoryImage* texture, const TexturedVertex* vertices, int triangleCount, float tx,
    float ty, const Color& color, int drawMode, bool blend) const
{
    const TextureOf source(texture);
    for (int i = 0; i < triangleCount; ++i) {
        TexturedVertex strip[3];
        bool vertexColors = false;
        for (int k = 0; k < 3; ++k) {
            strip[k] = vertices[i * 3 + k];
            strip[k].mX += tx;
            strip[k].mY += ty;
            // Decided afresh for each triangle: one nonzero corner turns vertex colours on for all
            // three, and three zeros leave them off.
            vertexColors = vertexColors || strip[k].mColor != 0;
        }
        SoftwareDrawTriangleStrip(
            strip, 3, source.mTexture, color, drawMode, mClip, mBits, mPitch, mFormat, blend, vertexColors);
    }
}

} // namespace Engine
