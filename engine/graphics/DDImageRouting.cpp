// Which way each drawing on a surface image goes: to the 3-D renderer, to the memory
// image's own drawing, or to the surface blitters.
#include "engine/graphics/D3DInterface.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/TriangleTarget.h"
#include "engine/raster/SoftwareTriangle.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {

using namespace platform::dd;

// The null test on mSurface matters: an image without a surface would otherwise match a display
// whose draw surface is null as well.
bool DDImage::Is3DScreen() const
{
    return mDisplayInterface->mIs3D && mSurface && mSurface == mDisplayInterface->mDrawSurface;
}

D3DInterface* DDImage::Renderer3D() const { return Is3DScreen() ? mDisplayInterface->mD3DInterface : nullptr; }

// Answers whether a draw must go to the memory bits. Alpha forces it. Plain transparency does so
// only when no first-pixel colour key can stand for it, or when the caller sets transparentCounts.
// With threeDCounts, 3-D mode alone is enough, so callers test for the 3-D screen itself
// separately.
bool DDImage::UsesMemoryPath(bool threeDCounts, bool transparentCounts) const
{
    return mDrawToBits || mHasAlpha || (mHasTrans && (!mFirstPixelKey || transparentCounts))
        || (threeDCounts && mDisplayInterface->mIs3D);
}

bool DDImage::IsCursorAreaImage() const
{
    return this == mDisplayInterface->mOldCursorAreaImage || this == mDisplayInterface->mNewCursorAreaImage;
}

// The result points into the locked surface, so it may be used only between LockSurface and
// UnlockSurface. Its clip can come out empty and its format can be 0; the callers here check both
// before they draw.
TriangleTarget DDImage::LockedTarget(const Rect& clipRect) const
{
    return {mLockedDesc.lpSurface, static_cast<uint32_t>(mLockedDesc.lPitch), LockedFormatCode(),
        clipRect.Intersection(Rect(0, 0, mWidth, mHeight))};
}

// A depth of 32 bits is accepted without looking at the masks. At 16 bits the masks decide, since
// 5-6-5 and 5-5-5 layouts share that depth. Any other format gives 0, and the matrix and triangle
// blits then draw nothing.
int DDImage::LockedFormatCode() const
{
    const PixelFormat& f = mLockedDesc.ddpfPixelFormat;
    if (f.dwRGBBitCount == 32)
        return kPixelFormatRgb888;
    if (f.dwRGBBitCount == 16) {
        if (f.dwRBitMask == 0xF800 && f.dwGBitMask == 0x07E0 && f.dwBBitMask == 0x001F)
            return kPixelFormatRgb565;
        if (f.dwRBitMask == 0x7C00 && f.dwGBitMask == 0x03E0 && f.dwBBitMask == 0x001F)
            return kPixelFormatRgb555;
    }
    return 0;
}

// False tells the caller that nothing was drawn, which is the answer for every image but the 3-D
// draw surface.
bool DDImage::FillPolygon3D(
    const IntPoint* points, int count, const Rect* clipRect, const Color& color, int drawMode, int tx, int ty, bool)
{
    if (!Is3DScreen())
        return false;
    mDisplayInterface->mD3DInterface->FillPoly(points, count, clipRect, color, drawMode, tx, ty);
    return true;
}

void DDImage::FillRect(const Rect& rect, const Color& color, int drawMode)
{
    if (Is3DScreen()) {
        mDisplayInterface->mD3DInterface->FillRect(rect, color, drawMode);
        return;
    }
    // The routing test below reads the alpha flags, so they are brought up to date first.
    UpdateAlphaFlags();
    if (UsesMemoryPath(true)) {
        MemoryImage::FillRect(rect, color, drawMode);
        return;
    }
    if (drawMode == DRAWMODE_NORMAL)
        FillRectNormal(rect, color);
    else if (drawMode == DRAWMODE_ADDITIVE)
        FillRectAdditive(rect, color);
    // The surface now holds newer pixels than the memory bits, which must go so that they are not
    // taken for the current picture. If the blitter had to draw in memory because no surface could
    // be made, mSurface is null and the bits stay.
    DropMemoryCopies();
}

void DDImage::DrawLine(double startX, double startY, double endX, double endY, const Color& color, int drawMode)
{
    RouteLine(startX, startY, endX, endY, color, drawMode, &DDImage::DrawLineNormal, &DDImage::DrawLineAdditive);
}

void DDImage::DrawAntiAliasedLine(
    double startX, double startY, double endX, double endY, const Color& color, int drawMode)
{
    RouteLine(startX, startY, endX, endY, color, drawMode, &DDImage::DrawAntiAliasedLineNormal,
        &DDImage::DrawAntiAliasedLineAdditive);
}

// Shared by both kinds of line, which pass their surface blitters as member pointers. Those
// members are virtual, so the calls through the pointers still reach an override.
void DDImage::RouteLine(double startX, double startY, double endX, double endY, const Color& color, int drawMode,
    LineBlitter normal, LineBlitter additive)
{
    if (Is3DScreen()) {
        mDisplayInterface->mD3DInterface->DrawLine(startX, startY, endX, endY, color, drawMode);
        return;
    }
    UpdateAlphaFlags();
    // Unlike a rectangle fill, a line goes to memory for any transparency, even when the
    // first-pixel colour key could express it.
    if (UsesMemoryPath(true, true)) {
        MemoryImage::DrawLine(startX, startY, endX, endY, color, drawMode);
        return;
    }
    // Level and upright lines are rectangles one pixel thick.
    int x1 = static_cast<int>(startX), y1 = static_cast<int>(startY);
    int x2 = static_cast<int>(endX), y2 = static_cast<int>(endY);
    // The comparison uses truncated coordinates, so a line from (7.8, 4.2) to (3.1, 4.9) counts as
    // level. It becomes the rectangle (3, 4, 5, 1), columns 3 to 7; the added 1 takes in both end
    // points. FillRect then does its own routing and drops the memory copies itself.
    if (y1 == y2) {
        FillRect(Rect(std::min(x1, x2), y1, std::abs(x2 - x1) + 1, 1), color, drawMode);
    } else if (x1 == x2) {
        FillRect(Rect(x1, std::min(y1, y2), 1, std::abs(y2 - y1) + 1), color, drawMode);
    } else {
        if (drawMode == DRAWMODE_NORMAL)
            (this->*normal)(startX, startY, endX, endY, color);
        else if (drawMode == DRAWMODE_ADDITIVE)
            (this->*additive)(startX, startY, endX, endY, color);
        DropMemoryCopies();
    }
}

void DDImage::FillSpansWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
    const unsigned char* coverage, int coverX, int coverY, int coverPitch, int unused)
{
    // 3-D mode does not count here: an image that is not the 3-D screen still gets its spans on
    // the surface side, unless its pixels or mDrawToBits call for memory.
    if (!Is3DScreen() && UsesMemoryPath(false)) {
        MemoryImage::FillSpansWithCoverage(spans, count, color, drawMode, coverage, coverX, coverY, coverPitch, unused);
        return;
    }
    if (!Is3DScreen()) {
        SurfaceCoverageSpans(spans, count, color, coverage, coverX, coverY, coverPitch);
        DropMemoryCopies();
        return;
    }
    // The box below starts from the first span, so an empty list has to leave first.
    if (count <= 0)
        return;
    // The 3-D screen takes the spans as one picture: drawn into a memory image of their box,
    // then blitted.
    int left = spans[0].mX, top = spans[0].mY, right = left + spans[0].mWidth - 1, bottom = top;
    // Right and bottom are inclusive. Spans at (5, 2) with width 10 and (3, 4) with width 4 give
    // columns 3 to 14 and rows 2 to 4, a box of 12 by 3.
    for (int i = 0; i < count; ++i) {
        left = std::min(left, spans[i].mX);
        right = std::max(right, spans[i].mX + spans[i].mWidth - 1);
        top = std::min(top, spans[i].mY);
        bottom = std::max(bottom, spans[i].mY);
    }
    int width = right - left + 1, height = bottom - top + 1;
    if (width <= 0 || height <= 0)
        return;
    // The caller's spans are left as they were: the box's copy is moved instead.
    std::vector<Span> moved(spans, spans + count);
    for (Span& span : moved) {
        span.mX -= left;
        span.mY -= top;
    }
    MemoryImage scratch(mApp);
    scratch.Create(width, height);
    scratch.SetAlphaFlags(true, true);
    scratch.OnBitsChanged();
    // The coverage origin moves by the same amount as the spans, so each pixel keeps its own
    // coverage value.
    scratch.MemoryImage::FillSpansWithCoverage(
        moved.data(), count, color, drawMode, coverage, coverX - left, coverY - top, coverPitch, unused);
    // The colour is already in the scratch pixels, so the blit is tinted white. Blit also cuts the
    // box to the screen, and since the scratch image is no surface image, it hands the picture to
    // the 3-D renderer.
    Blit(&scratch, left, top, Rect(0, 0, width, height), Color::White, drawMode);
}

// Clips the destination to this image, then picks the renderer, memory or surface. The quick test
// for a picture lying wholly inside compares the size with mWidth - x rather than adding x to the
// width, which cannot overflow once x is known not to be negative.
void DDImage::Blit(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    Rect dest(x, y, srcRect.mWidth, srcRect.mHeight);
    // Most pictures lie wholly on the image: they keep their place without the clipping.
    if (!(x >= 0 && y >= 0 && dest.mWidth > 0 && dest.mHeight > 0 && dest.mWidth <= mWidth - x
            && dest.mHeight <= mHeight - y))
        dest = dest.Intersection(Rect(0, 0, mWidth, mHeight));
    else if (drawMode == DRAWMODE_NORMAL && mLockCount > 0 && CopyOntoHeldLock(image, x, y, srcRect, color))
        return;
    if (dest.mWidth == 0 || dest.mHeight == 0)
        return;
    // The source part moves by whatever was cut from the left and top. With x = -4 and a source
    // part at 10 of width 20, the destination starts at 0 with width 16 and the source at 14.
    Rect source(srcRect.mX + dest.mX - x, srcRect.mY + dest.mY - y, dest.mWidth, dest.mHeight);
    image->mDrawn = true;
    UpdateAlphaFlags();

    if (Is3DScreen()) {
        DDImage* src = dynamic_cast<DDImage*>(image);
        D3DInterface* d3d = mDisplayInterface->mD3DInterface;
        // DirectDraw's plain copy will do only when the renderer would have nothing to add: no
        // transform, normal mode, no tint and no alpha in the source. Everything else, including a
        // source without a surface, goes through the renderer.
        if (src && src->mSurface && !d3d->HasTransform() && drawMode == DRAWMODE_NORMAL && color == Color::White
            && !src->mHasAlpha) {
            BlitByDirectDraw(src, dest.mX, dest.mY, source);
        } else {
            d3d->Blt(image, static_cast<float>(dest.mX), static_cast<float>(dest.mY), source, color, drawMode, false);
        }
        return;
    }

    // The two cursor area images are excepted from the 3-D rule, so in 3-D mode they can still be
    // drawn on their surfaces. Alpha, transparency and mDrawToBits still send them to memory.
    if (UsesMemoryPath(!IsCursorAreaImage())) {
        MemoryImage::Blit(image, dest.mX, dest.mY, source, color, drawMode);
        return;
    }
    if (drawMode == DRAWMODE_NORMAL)
        BlitNormal(image, dest.mX, dest.mY, source, color);
    else if (drawMode == DRAWMODE_ADDITIVE)
        BlitAdditive(image, dest.mX, dest.mY, source, color);
    else if (drawMode == 2)
        BlitMultiply(image, dest.mX, dest.mY, source, color);
    DropMemoryCopies();
}

void DDImage::BlitAtFloat(
    Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color, int drawMode)
{
    if (Is3DScreen()) {
        image->mDrawn = true;
        DoubleRect dest(x, y, srcRect.mWidth, srcRect.mHeight);
        // The clip decides the renderer call. A picture wholly inside takes the plain blit, one
        // partly inside takes the form that clips, and one outside draws nothing. At x = 10.5 with
        // width 20 and a clip ending at 25, the kept width is 14.5, so the clipping form is used.
        DoubleRect kept = dest.Intersection(DoubleRect(clipRect));
        if (kept == dest)
            mDisplayInterface->mD3DInterface->Blt(image, x, y, srcRect, color, drawMode, true);
        else if (kept.mWidth > 0 && kept.mHeight > 0)
            mDisplayInterface->mD3DInterface->BltF(image, x, y, srcRect, clipRect, color, drawMode);
        return;
    }
    // Away from the 3-D screen this is a rotation by zero, which takes the position as floats and
    // the clip as they are.
    BlitRotated(image, x, y, srcRect, clipRect, color, drawMode, 0.0, 0.0f, 0.0f);
}

void DDImage::BlitMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect,
    const Color& color, int drawMode, const Rect& srcRect, bool blend)
{
    if (Is3DScreen()) {
        mDisplayInterface->mD3DInterface->BltTransformed(
            image, &clipRect, color, drawMode, srcRect, matrix, blend, x, y, true);
        return;
    }
    image->mDrawn = true;
    // The memory-path test is not asked here: the draw goes to the surface whenever one exists or
    // can be made.
    if (!mSurface)
        MakeSurface();
    if (!LockSurface()) {
        // Without a surface the picture lives in memory: draw it there.
        if (!mSurface)
            MemoryImage::BlitMatrix(image, x, y, matrix, clipRect, color, drawMode, srcRect, blend);
        // When a surface exists but could not be locked, the draw is given up.
        return;
    }
    MemoryImage* src = dynamic_cast<MemoryImage*>(image);
    TriangleTarget target = LockedTarget(clipRect);
    const Rect& clip = target.mClip;
    // A format the rasteriser does not know, an empty source or an empty clip skips only the
    // drawing. The unlock below still runs, so the lock count stays balanced.
    if (target.mFormat != 0 && src && src->mWidth > 0 && src->mHeight > 0 && clip.mWidth > 0 && clip.mHeight > 0)
        target.DrawMatrixQuad(src, srcRect, matrix, x, y, color, drawMode, blend);
    UnlockSurface();
    DropMemoryCopies();
}

void DDImage::BlitTexturedTriangles(Image* image, const TexturedVertex* vertices, int triangleCount,
    const Rect& clipRect, const Color& color, int drawMode, float tx, float ty, bool blend)
{
    if (Is3DScreen()) {
        mDisplayInterface->mD3DInterface->DrawTrianglesTex(
            vertices, triangleCount, color, drawMode, image, tx, ty, blend);
        return;
    }
    // The image may be null here, unlike in the other blits. The cast further down turns a null
    // pointer into null, so the rasteriser is then called without a source image.
    if (image)
        image->mDrawn = true;
    if (!mSurface)
        MakeSurface();
    if (!LockSurface()) {
        if (!mSurface)
            MemoryImage::BlitTexturedTriangles(
                image, vertices, triangleCount, clipRect, color, drawMode, tx, ty, blend);
        return;
    }
    TriangleTarget target = LockedTarget(clipRect);
    if (target.mFormat != 0 && target.mClip.mWidth > 0 && target.mClip.mHeight > 0)
        target.DrawTriangleList(
            dynamic_cast<MemoryImage*>(image), vertices, triangleCount, tx, ty, color, drawMode, blend);
    UnlockSurface();
    DropMemoryCopies();
}

void DDImage::BlitMirrored(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    image->mDrawn = true;
    if (Is3DScreen()) {
        mDisplayInterface->mD3DInterface->BltMirror(
            image, static_cast<float>(x), static_cast<float>(y), srcRect, color, drawMode, false);
        return;
    }
    UpdateAlphaFlags();
    // 3-D mode alone does not send a mirrored blit to memory. The position and source part go on
    // as received, and the surface form cuts the destination to the image when it reads the
    // touched area.
    if (UsesMemoryPath(false)) {
        MemoryImage::BlitMirrored(image, x, y, srcRect, color, drawMode);
        return;
    }
    if (drawMode == DRAWMODE_NORMAL)
        BlitMirroredNormal(image, x, y, srcRect, color);
    else if (drawMode == DRAWMODE_ADDITIVE)
        BlitMirroredAdditive(image, x, y, srcRect, color);
    DropMemoryCopies();
}

} // namespace Engine
