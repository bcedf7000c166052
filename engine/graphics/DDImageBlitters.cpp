// The surface blitters of the surface image, one member per draw mode. These forms draw
// through a memory image: the touched part of the locked surface is read into one, the
// memory image's own drawing runs on it, and the result is written back. Without a surface
// they draw on the image's memory side instead.
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/SurfaceLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {

using namespace platform::dd;

// The draw callback gets the image to draw on and an offset to add to this image's coordinates. On
// the memory side the offset is zero. On the surface side the image is a scratch copy of the
// touched area, whose top left corner is the area's, so with an area starting at (10, 20) the
// point (12, 21) lands on scratch pixel (2, 1).
void DDImage::DrawThroughMemory(const Rect& region, const std::function<void(MemoryImage&, int, int)>& draw)
{
    // The surface is made on demand, and the pointer is tested again afterwards because
    // MakeSurface may leave it null.
    if (!mSurface)
        MakeSurface();
    if (!mSurface) {
        // The picture lives in memory only (for example translucent pixels): draw there.
        draw(*this, 0, 0);
        return;
    }
    // The cut to the image keeps the row and column arithmetic below inside the locked surface. A
    // region at x = -5 with width 10 becomes an area at 0 with width 5; the callback still draws
    // at -5 and relies on the scratch image's own clipping.
    Rect area = region.Intersection(Rect(0, 0, mWidth, mHeight));
    if (area.mWidth <= 0 || area.mHeight <= 0)
        return;
    // Each return up to here comes before a lock is held, so the single unlock at the end balances
    // the lock count.
    if (!LockSurface())
        return;

    // The layout can only be built after the lock, which fills in mLockedDesc.
    SurfaceLayout layout(mLockedDesc.ddpfPixelFormat);
    std::vector<uint32_t> pixels(static_cast<size_t>(area.mWidth) * area.mHeight);
    uint8_t* rows = static_cast<uint8_t*>(mLockedDesc.lpSurface);
    for (int y = 0; y < area.mHeight; ++y) {
        // Rows are found by the surface's pitch, in bytes, because a surface row may be longer
        // than its visible pixels.
        uint8_t* row = rows + static_cast<size_t>(area.mY + y) * mLockedDesc.lPitch;
        for (int x = 0; x < area.mWidth; ++x)
            pixels[static_cast<size_t>(y) * area.mWidth + x] = layout.ToArgb(layout.Read(row, area.mX + x));
    }
    MemoryImage scratch(mApp);
    scratch.SetBits(pixels.data(), area.mWidth, area.mHeight);
    // The scratch image already holds the surface's present pixels, so additive and blended draws
    // mix with what is on the surface.
    draw(scratch, -area.mX, -area.mY);
    const uint32_t* drawn = scratch.GetBits();
    // The whole area goes back, including pixels the draw did not touch; those make the round trip
    // through ARGB and the surface format.
    for (int y = 0; y < area.mHeight; ++y) {
        uint8_t* row = rows + static_cast<size_t>(area.mY + y) * mLockedDesc.lPitch;
        for (int x = 0; x < area.mWidth; ++x)
            layout.Write(row, area.mX + x, layout.FromArgb(drawn[static_cast<size_t>(y) * area.mWidth + x]));
    }
    UnlockSurface();
}

namespace {

// Gives the box a line may touch, with one spare pixel on each side for rounding and soft edges.
// The end points may come in either order. For x from 2.3 to 7.6, left is 1 and the exclusive
// right is 10, so columns 1 to 9 are covered.
Rect LineBounds(double x1, double y1, double x2, double y2)
{
    int left = static_cast<int>(std::floor(std::min(x1, x2))) - 1;
    int top = static_cast<int>(std::floor(std::min(y1, y2))) - 1;
    int right = static_cast<int>(std::ceil(std::max(x1, x2))) + 2;
    int bottom = static_cast<int>(std::ceil(std::max(y1, y2))) + 2;
    return Rect(left, top, right - left, bottom - top);
}

} // namespace

void DDImage::FillRectThroughMemory(const Rect& rect, const Color& color, int drawMode)
{
    DrawThroughMemory(rect, [&](MemoryImage& target, int dx, int dy) {
        // The call names MemoryImage's version outright. Without a surface the target is this very
        // image, and a virtual call would enter the routing again and could come straight back
        // here.
        target.MemoryImage::FillRect(Rect(rect.mX + dx, rect.mY + dy, rect.mWidth, rect.mHeight), color, drawMode);
    });
}

void DDImage::BlitThroughMemory(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode,
                                bool mirrored)
{
    // Nothing is scaled, so the destination takes its size from the source part. Only the
    // destination moves by the offset; srcRect stays in the source's own coordinates.
    DrawThroughMemory(Rect(x, y, srcRect.mWidth, srcRect.mHeight), [&](MemoryImage& target, int dx, int dy) {
        if (mirrored)
            target.MemoryImage::BlitMirrored(image, x + dx, y + dy, srcRect, color, drawMode);
        else
            target.MemoryImage::Blit(image, x + dx, y + dy, srcRect, color, drawMode);
    });
}

void DDImage::StretchThroughMemory(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                                   const Color& color, int drawMode, bool fastStretch, bool mirrored)
{
    // Destination and clip both move by the offset, and the destination keeps its full size, so
    // the scale is unchanged by the cut. With a destination of (10, 10, 40, 40) and a clip of (0,
    // 0, 30, 30), the area is (10, 10, 20, 20) and the scratch image is drawn with destination (0,
    // 0, 40, 40) and clip (-10, -10, 30, 30).
    DrawThroughMemory(clipRect.Intersection(destRect), [&](MemoryImage& target, int dx, int dy) {
        Rect dest(destRect.mX + dx, destRect.mY + dy, destRect.mWidth, destRect.mHeight);
        Rect clip(clipRect.mX + dx, clipRect.mY + dy, clipRect.mWidth, clipRect.mHeight);
        if (mirrored)
            target.BlitStretchedMirrored(image, dest, srcRect, clip, color, drawMode, fastStretch);
        else
            target.BlitStretched(image, dest, srcRect, clip, color, drawMode, fastStretch);
    });
}

void DDImage::DrawLineThroughMemory(double startX, double startY, double endX, double endY, const Color& color,
                                    int drawMode, bool antiAliased)
{
    DrawThroughMemory(LineBounds(startX, startY, endX, endY), [&](MemoryImage& target, int dx, int dy) {
        if (antiAliased)
            target.MemoryImage::DrawAntiAliasedLine(startX + dx, startY + dy, endX + dx, endY + dy, color, drawMode);
        else
            target.MemoryImage::DrawLine(startX + dx, startY + dy, endX + dx, endY + dy, color, drawMode);
    });
}

void DDImage::FillRectNormal(const Rect& rect, const Color& color)
{
    FillRectThroughMemory(rect, color, DRAWMODE_NORMAL);
}

void DDImage::FillRectAdditive(const Rect& rect, const Color& color)
{
    FillRectThroughMemory(rect, color, DRAWMODE_ADDITIVE);
}

void DDImage::BlitNormal(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    BlitThroughMemory(image, x, y, srcRect, color, DRAWMODE_NORMAL, false);
}

void DDImage::BlitAdditive(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    BlitThroughMemory(image, x, y, srcRect, color, DRAWMODE_ADDITIVE, false);
}

// Multiplies the destination by the source, channel by channel. The tint colour takes no part. A
// source that is not a memory image, or has no bits, draws nothing.
void DDImage::BlitMultiply(Image* image, int x, int y, const Rect& srcRect, const Color&)
{
    image->mDrawn = true;
    MemoryImage* src = dynamic_cast<MemoryImage*>(image);
    if (!src)
        return;
    const uint32_t* from = src->GetBits();
    if (!from)
        return;
    DrawThroughMemory(Rect(x, y, srcRect.mWidth, srcRect.mHeight), [&](MemoryImage& target, int dx, int dy) {
        uint32_t* to = target.GetBits();
        for (int row = 0; row < srcRect.mHeight; ++row) {
            int ty = y + dy + row, sy = srcRect.mY + row;
            // Both sides are tested for each row, and below for each column, because the target
            // may be a scratch image smaller than the source part, and srcRect is not cut to the
            // source here.
            if (ty < 0 || ty >= target.mHeight || sy < 0 || sy >= src->mHeight)
                continue;
            for (int col = 0; col < srcRect.mWidth; ++col) {
                int tx = x + dx + col, sx = srcRect.mX + col;
                if (tx < 0 || tx >= target.mWidth || sx < 0 || sx >= src->mWidth)
                    continue;
                uint32_t s = from[static_cast<size_t>(sy) * src->mWidth + sx];
                if ((s & 0xFFFFFF) == 0 || (s >> 24) == 0)
                    continue;  // black (or absent) source pixels leave the destination
                uint32_t& d = to[static_cast<size_t>(ty) * target.mWidth + tx];
                // The destination keeps its own alpha; only the three colour channels are
                // multiplied.
                uint32_t out = d & 0xFF000000u;
                // Each product is divided by 256 with a shift: 200 times 128 gives 25600, which
                // becomes 100, and 255 times 255 becomes 254.
                for (int shift = 0; shift < 24; shift += 8)
                    out |= ((((d >> shift) & 0xFF) * ((s >> shift) & 0xFF)) >> 8) << shift;
                d = out;
            }
        }
        // The pixels were changed through the raw pointer, so the image has to be told.
        target.OnBitsChanged();
    });
}

void DDImage::DrawLineNormal(double startX, double startY, double endX, double endY, const Color& color)
{
    DrawLineThroughMemory(startX, startY, endX, endY, color, DRAWMODE_NORMAL, false);
}

void DDImage::DrawLineAdditive(double startX, double startY, double endX, double endY, const Color& color)
{
    DrawLineThroughMemory(startX, startY, endX, endY, color, DRAWMODE_ADDITIVE, false);
}

void DDImage::DrawAntiAliasedLineNormal(double startX, double startY, double endX, double endY, const Color& color)
{
    DrawLineThroughMemory(startX, startY, endX, endY, color, DRAWMODE_NORMAL, true);
}

// With source (0, 0, 20, 10), destination (100, 50, 40, 20) and clip (100, 50, 30, 20), both
// scales are 0.5. The 10 columns lost on the right move the source start to 5 and leave a width of
// 15.
bool DDImage::StretchMirrorClip(const Rect& srcRect, const Rect& clipRect, const Rect& destRect,
                                DoubleRect& clippedSrc, Rect& clippedDest)
{
    clippedDest = destRect.Intersection(clipRect);
    // An empty destination has to leave before the divisions by its size.
    if (destRect.mWidth == 0 || destRect.mHeight == 0)
        return false;
    double kx = static_cast<double>(srcRect.mWidth) / destRect.mWidth;
    double ky = static_cast<double>(srcRect.mHeight) / destRect.mHeight;
    clippedSrc.mX = (destRect.mX + destRect.mWidth - clippedDest.mX - clippedDest.mWidth) * kx + srcRect.mX;
    clippedSrc.mY = (clippedDest.mY - destRect.mY) * ky + srcRect.mY;
    clippedSrc.mWidth = srcRect.mWidth + kx * (clippedDest.mWidth - destRect.mWidth);
    clippedSrc.mHeight = srcRect.mHeight + ky * (clippedDest.mHeight - destRect.mHeight);
    // A destination clipped away entirely ends here too: in the example above, 20 + 0.5 * (0 - 40)
    // gives a source width of 0.
    return clippedSrc.mWidth > 0.0 && clippedSrc.mHeight > 0.0;
}

void DDImage::DrawAntiAliasedLineAdditive(double, double, double, double, const Color&) {}

void DDImage::BlitMirroredNormal(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    BlitThroughMemory(image, x, y, srcRect, color, DRAWMODE_NORMAL, true);
}

void DDImage::BlitMirroredAdditive(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    BlitThroughMemory(image, x, y, srcRect, color, DRAWMODE_ADDITIVE, true);
}

} // namespace Engine
