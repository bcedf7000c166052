/*
 * Turns drawing calls given in a context's own coordinates into fills, lines and blits on its
 * destination image. A call adds the translation, is cut to the clip rectangle here or hands that
 * rectangle on, and passes the colour, or a tint for images, with the draw mode. Methods that
 * write to the image directly hold a NotedDraw across the write, so the draw record learns the
 * area; the others end in those methods or in the font. Translation, clip and the other settings
 * live in the GraphicsState base, which is what copying a context and the state stack save. The
 * clip rectangle is kept in image coordinates, already translated.
 */
#include "engine/graphics/Graphics.h"

#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/DrawRecord.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Matrix3.h"
#include "engine/graphics/Transform2D.h"

#include <cmath>

namespace Engine {

namespace {

// One image shared by all contexts built on a null destination, so that mDestImage can be used
// without a null check.
Image& EmptyImage()
{
    static Image empty;
    return empty;
}

// Whether the destination is the display's drawing surface while the display
// draws through Direct3D.
bool DrawsThrough3D(Image* image)
{
    // The cast gives null for a null image as well as for other kinds of image.
    DDImage* surfaceImage = dynamic_cast<DDImage*>(image);
    if (!surfaceImage || !surfaceImage->mDisplayInterface)
        return false;
    const DDInterface* display = surfaceImage->mDisplayInterface;
    // The surface must be set: otherwise an image and a display both without one would compare
    // equal.
    return display->mIs3D && surfaceImage->mSurface && surfaceImage->mSurface == display->mDrawSurface;
}

// The pixels a draw onto `dest`, cut by `clip`, may reach: `dest` with a margin for the
// rounding of stretched and placed-by-fraction pictures.
Rect Reach(const Rect& dest, const Rect& clip, int margin)
{
    // With margin 1, a destination at 10, 10 of 20 x 20 becomes 9, 9 of 22 x 22 before the clip
    // cuts it. A note may be too large but must not be too small.
    return Rect(dest.mX - margin, dest.mY - margin, dest.mWidth + 2 * margin, dest.mHeight + 2 * margin)
        .Intersection(clip);
}

} // namespace

// The clip starts as the whole image, and since ClipRect only intersects, it does not grow past
// it.
Graphics::Graphics(Image* destImage)
{
    mDestImage = destImage ? destImage : &EmptyImage();
    mClipRect = Rect(0, 0, mDestImage->mWidth, mDestImage->mHeight);
    mIs3D = DrawsThrough3D(mDestImage);
}

// Copies the GraphicsState part only; whatever Graphics itself adds starts fresh in the copy.
Graphics::Graphics(const Graphics& other) : GraphicsState(other) { }

Graphics::~Graphics() = default;

// The caller owns the copy and must delete it.
Graphics* Graphics::CreateCopy() { return new Graphics(*this); }

void Graphics::PushState() { mStateStack.push_back(static_cast<const GraphicsState&>(*this)); }

void Graphics::PopState()
{
    // A pop without a matching push leaves the state as it is.
    if (mStateStack.empty())
        return;
    // The state must be copied out before pop_back, which destroys the element back() refers to.
    static_cast<GraphicsState&>(*this) = mStateStack.back();
    mStateStack.pop_back();
}

// Without mColorizeImages the colour's alpha does not reach images either: fills then follow
// mColor, while images get plain white.
const Color& Graphics::ImageTint() const { return mColorizeImages ? mColor : Color::White; }

// The sum is cut towards zero, not floored: with a translation of 0.5, x = 3 gives 3 and x = -3
// gives -2.
int Graphics::TransX(int x) const { return static_cast<int>(static_cast<float>(x) + mTransX); }

int Graphics::TransY(int y) const { return static_cast<int>(static_cast<float>(y) + mTransY); }

void Graphics::Translate(int dx, int dy)
{
    mTransX += static_cast<float>(dx);
    mTransY += static_cast<float>(dy);
}

void Graphics::ClipRect(int x, int y, int width, int height)
{
    // The clip can only shrink, so a caller that needs the old one back must push the state first
    // or work on a copy. A later Translate does not move it.
    mClipRect = mClipRect.Intersection(Rect(TransX(x), TransY(y), width, height));
}

void Graphics::FillRect(int x, int y, int width, int height)
{
    if (mColor.mAlpha == 0)
        return;
    Rect r = Rect(TransX(x), TransY(y), width, height).Intersection(mClipRect);
    // This must be a named object: it notes the area when it is destroyed, at the end of the
    // function and so after the fill. A temporary would be gone before the fill.
    const NotedDraw noted(mDestImage, r);
    mDestImage->FillRect(r, mColor, mDrawMode);
}

void Graphics::FillRect(const Rect& rect) { FillRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }

void Graphics::DrawRect(int x, int y, int width, int height)
{
    if (mColor.mAlpha == 0)
        return;
    // The outline includes its far edges: a width of 10 touches the 11 columns x to x + 10, hence
    // the added 1.
    Rect outline(TransX(x), TransY(y), width + 1, height + 1);
    // The image's DrawRect is given no clip, so it is used only when the whole outline lies
    // inside; otherwise four fills, each clipped by itself, draw the edges.
    if (outline.Intersection(mClipRect) == outline) {
        const NotedDraw noted(mDestImage, outline);
        mDestImage->DrawRect(Rect(outline.mX, outline.mY, width, height), mColor, mDrawMode);
        return;
    }
    FillRect(x, y, width + 1, 1);
    FillRect(x, y + height, width + 1, 1);
    // The sides leave out the corner rows already filled, since a translucent colour would show
    // twice there. For height 5 the top is row y, the bottom y + 5 and the sides the 4 rows
    // between.
    FillRect(x, y + 1, 1, height - 1);
    FillRect(x + width, y + 1, 1, height - 1);
}

void Graphics::DrawRect(const Rect& rect) { DrawRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }

void Graphics::DrawLine(int startX, int startY, int endX, int endY)
{
    double x1 = startX + static_cast<double>(mTransX), y1 = startY + static_cast<double>(mTransY);
    double x2 = endX + static_cast<double>(mTransX), y2 = endY + static_cast<double>(mTransY);
    // Moves the ends in place onto the clip rectangle, and may exchange them; the image's DrawLine
    // gets no clip of its own.
    if (!ClipLine(x1, y1, x2, y2))
        return;
    const int left = static_cast<int>(std::floor(std::min(x1, x2))),
              top = static_cast<int>(std::floor(std::min(y1, y2)));
    const int right = static_cast<int>(std::ceil(std::max(x1, x2))),
              bottom = static_cast<int>(std::ceil(std::max(y1, y2)));
    // Two pixels are added on every side: ends at 10 and 20 note columns 8 to 22, which is 15
    // wide.
    const NotedDraw noted(mDestImage, Rect(left - 2, top - 2, right - left + 5, bottom - top + 5));
    mDestImage->DrawLine(x1, y1, x2, y2, mColor, mDrawMode);
}

namespace {

// Cuts a line to start .. start + size - 1 along one axis (a), moving the other coordinate (b)
// along the line; the ends are first put in increasing a. False when the line misses the span.
bool ClipLineAxis(double& a1, double& b1, double& a2, double& b2, double start, double size)
{
    // Both coordinates are exchanged together, so the line stays the same and only its direction
    // changes.
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    if (a1 < start) {
        if (a2 < start)
            return false;
        // a1 < start <= a2 holds here, so the divisor is not zero. For a line from 0, 0 to 10, 20
        // and start 5, b1 becomes 20 / 10 * 5 = 10.
        b1 += (b2 - b1) / (a2 - a1) * (start - a1);
        a1 = start;
    }
    if (a2 >= start + size) {
        // An empty span ends here too: with size 0, a1 is at least start by now, so every line
        // that gets this far is refused.
        if (a1 >= start + size)
            return false;
        b2 += (b2 - b1) / (a2 - a1) * ((start + size - 1) - a2);
        a2 = start + size - 1;
    }
    return true;
}

} // namespace

bool Graphics::ClipLine(double& x1, double& y1, double& x2, double& y2)
{
    // The second pass exchanges the roles of the axes. It moves x only between ends already inside
    // the clip's columns, so it does not undo the first pass.
    return ClipLineAxis(x1, y1, x2, y2, mClipRect.mX, mClipRect.mWidth)
        && ClipLineAxis(y1, x1, y2, x2, mClipRect.mY, mClipRect.mHeight);
}

void Graphics::DrawString(const std::wstring& text, int x, int y)
{
    // The font receives x and y untranslated but the clip in image coordinates, so the translation
    // is left to it. Nothing is noted here: a font that draws through this context has its draws
    // noted there.
    if (mFont)
        mFont->DrawString(this, x, y, text, mColor, mClipRect);
}

void Graphics::DrawImage(Image* image, int x, int y)
{
    if (mScaleX == 1.0f && mScaleY == 1.0f) {
        int tx = TransX(x), ty = TransY(y);
        // What the clip cuts off the left or top must be skipped in the source as well: a picture
        // at tx = 5 with the clip starting at 8 is read from column 3.
        Rect c = Rect(tx, ty, image->mWidth, image->mHeight).Intersection(mClipRect);
        const NotedDraw noted(mDestImage, c);
        if (c.mWidth >= 1 && c.mHeight >= 1)
            mDestImage->Blit(
                image, c.mX, c.mY, Rect(c.mX - tx, c.mY - ty, c.mWidth, c.mHeight), ImageTint(), mDrawMode);
        return;
    }
    DrawImage(image, x, y, Rect(0, 0, image->mWidth, image->mHeight));
}

// A source rect reaching beyond the image's right or bottom edge draws nothing;
// one starting left of or above the image is cut by the image's own blit.
static bool SourceInside(const Image* image, const Rect& src)
{
    return src.mX + src.mWidth <= image->mWidth && src.mY + src.mHeight <= image->mHeight;
}

void Graphics::DrawImage(Image* image, int x, int y, const Rect& src)
{
    if (!SourceInside(image, src))
        return;
    if (mScaleX == 1.0f && mScaleY == 1.0f) {
        int tx = TransX(x), ty = TransY(y);
        Rect c = Rect(tx, ty, src.mWidth, src.mHeight).Intersection(mClipRect);
        const NotedDraw noted(mDestImage, c);
        if (c.mWidth >= 1 && c.mHeight >= 1)
            mDestImage->Blit(image, c.mX, c.mY, Rect(src.mX + c.mX - tx, src.mY + c.mY - ty, c.mWidth, c.mHeight),
                ImageTint(), mDrawMode);
        return;
    }
    // Scaling is about the scale origin: X = 30 with origin 10 and scale 2 lands at 50. Positions
    // are floored and sizes rounded up (5 pixels at 1.5 become 8), so pieces placed side by side
    // may overlap by a pixel but leave no gap.
    float h = static_cast<float>(src.mHeight) * mScaleY;
    float w = std::ceil(static_cast<float>(src.mWidth) * mScaleX);
    float ty = std::floor((static_cast<float>(TransY(y)) - mScaleOrigY) * mScaleY);
    float tx = std::floor((static_cast<float>(TransX(x)) - mScaleOrigX) * mScaleX);
    Rect dest(static_cast<int>(tx + mScaleOrigX), static_cast<int>(ty + mScaleOrigY), static_cast<int>(w),
        static_cast<int>(std::ceil(h)));
    const NotedDraw noted(mDestImage, Reach(dest, mClipRect, 1));
    mDestImage->BlitStretched(image, dest, src, mClipRect, ImageTint(), mDrawMode, mFastStretch);
}

void Graphics::DrawImage(Image* image, int x, int y, int width, int height)
{
    // The given size alone decides the stretch; mScaleX and mScaleY are not applied.
    const NotedDraw noted(mDestImage, Reach(Rect(TransX(x), TransY(y), width, height), mClipRect, 1));
    mDestImage->BlitStretched(image, Rect(TransX(x), TransY(y), width, height),
        Rect(0, 0, image->mWidth, image->mHeight), mClipRect, ImageTint(), mDrawMode, mFastStretch);
}

void Graphics::DrawImage(Image* image, const Rect& destRect, const Rect& srcRect)
{
    const NotedDraw noted(mDestImage,
        Reach(Rect(TransX(destRect.mX), TransY(destRect.mY), destRect.mWidth, destRect.mHeight), mClipRect, 1));
    mDestImage->BlitStretched(image, Rect(TransX(destRect.mX), TransY(destRect.mY), destRect.mWidth, destRect.mHeight),
        srcRect, mClipRect, ImageTint(), mDrawMode, mFastStretch);
}

void Graphics::DrawImageMirrored(Image* image, int x, int y, const Rect& src, bool mirror)
{
    if (!mirror) {
        DrawImage(image, x, y, src);
        return;
    }
    if (!SourceInside(image, src))
        return;
    int tx = TransX(x), ty = TransY(y);
    // Mirroring turns the cut around: what the clip takes from the left of the destination comes
    // off the right of the source. For a 10 wide source at column 0, tx = 5 and a clip starting at
    // 8, columns 0 to 6 are read.
    Rect c = Rect(tx, ty, src.mWidth, src.mHeight).Intersection(mClipRect);
    const NotedDraw noted(mDestImage, c);
    if (c.mWidth >= 1 && c.mHeight >= 1)
        mDestImage->BlitMirrored(image, c.mX, c.mY,
            Rect(src.mX + src.mWidth + tx - c.mX - c.mWidth, src.mY + c.mY - ty, c.mWidth, c.mHeight), ImageTint(),
            mDrawMode);
}

void Graphics::DrawImageMirrored(Image* image, const Rect& destRect, const Rect& srcRect, bool mirror)
{
    if (!mirror) {
        DrawImage(image, destRect, srcRect);
        return;
    }
    const NotedDraw noted(mDestImage,
        Reach(Rect(TransX(destRect.mX), TransY(destRect.mY), destRect.mWidth, destRect.mHeight), mClipRect, 1));
    mDestImage->BlitStretchedMirrored(image,
        Rect(TransX(destRect.mX), TransY(destRect.mY), destRect.mWidth, destRect.mHeight), srcRect, mClipRect,
        ImageTint(), mDrawMode, mFastStretch);
}

void Graphics::DrawImageAtFloat(Image* image, float x, float y)
{
    DrawImageAtFloat(image, x, y, Rect(0, 0, image->mWidth, image->mHeight));
}

void Graphics::DrawImageAtFloat(Image* image, float x, float y, const Rect& srcRect)
{
    // The extra pixel in width and height is for the fraction: a picture 10 wide placed at 3.5
    // touches columns 3 to 13.
    const int left = static_cast<int>(std::floor(x + mTransX)), top = static_cast<int>(std::floor(y + mTransY));
    const NotedDraw noted(mDestImage, Reach(Rect(left, top, srcRect.mWidth + 1, srcRect.mHeight + 1), mClipRect, 2));
    mDestImage->BlitAtFloat(image, x + mTransX, y + mTransY, srcRect, mClipRect, ImageTint(), mDrawMode);
}

void Graphics::DrawImageRotated(
    Image* image, float x, float y, double angle, float rotCenterX, float rotCenterY, const Rect* srcRect)
{
    Rect src = srcRect ? *srcRect : Rect(0, 0, image->mWidth, image->mHeight);
    // The turned picture's extent is not worked out, so the whole clip is noted, the most the draw
    // may reach.
    const NotedDraw noted(mDestImage, mClipRect);
    mDestImage->BlitRotated(
        image, x + mTransX, y + mTransY, src, mClipRect, ImageTint(), mDrawMode, angle, rotCenterX, rotCenterY);
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double angle, const Rect* srcRect)
{
    int cx = srcRect ? srcRect->mWidth / 2 : image->mWidth / 2;
    int cy = srcRect ? srcRect->mHeight / 2 : image->mHeight / 2;
    DrawImageRotated(image, x, y, angle, cx, cy, srcRect);
}

void Graphics::DrawImageRotated(
    Image* image, int x, int y, double angle, int rotCenterX, int rotCenterY, const Rect* srcRect)
{
    // The casts choose the float overload; with integer arguments this call would pick this same
    // function and recurse without end.
    DrawImageRotated(image, static_cast<float>(x), static_cast<float>(y), angle, static_cast<float>(rotCenterX),
        static_cast<float>(rotCenterY), srcRect);
}

void Graphics::DrawImageMatrix(Image* image, const Matrix3& matrix, const Rect& srcRect, float x, float y)
{
    const NotedDraw noted(mDestImage, mClipRect);
    mDestImage->BlitMatrix(
        image, x + mTransX, y + mTransY, matrix, mClipRect, ImageTint(), mDrawMode, srcRect, mLinearBlend);
}

void Graphics::DrawTexturedTriangles(Image* image, const TexturedVertex* vertices, int triangleCount)
{
    const NotedDraw noted(mDestImage, mClipRect);
    mDestImage->BlitTexturedTriangles(
        image, vertices, triangleCount, mClipRect, ImageTint(), mDrawMode, mTransX, mTransY, mLinearBlend);
}

void Graphics::DrawImageTransform(Image* image, Transform2D& transform, const Rect& srcRect, float x, float y)
{
    DrawImageTransform(image, transform, srcRect, x, y, false);
}

// Picks the simplest draw that can show the transform: matrix, rotation, scaling or mirroring,
// then a plain image. The source's centre is what x and y place, hence the half sizes hw and hh.
void Graphics::DrawImageTransform(
    Image* image, Transform2D& transform, const Rect& srcRect, float x, float y, bool subPixel)
{
    float hw = static_cast<float>(srcRect.mWidth) * 0.5f;
    float hh = static_cast<float>(srcRect.mHeight) * 0.5f;
    float t1x = transform.mTransX1, t1y = transform.mTransY1;
    float t2x = transform.mTransX2, t2y = transform.mTransY2;

    // The assignment is intended: it refreshes mIs3D, and is reached only for a sub-pixel draw of
    // a transform that is not complex.
    if (transform.mComplex || (subPixel && (mIs3D = DrawsThrough3D(mDestImage)))) {
        DrawImageMatrix(image, transform.GetMatrix(), srcRect, x, y);
        return;
    }
    if (transform.mHaveRot) {
        // The first translation shifts the pivot within the picture, the second moves the result.
        // With hw = 10, t1x = 4, t2x = 0 and x = 100, the pivot is 6 from the left edge, which
        // goes to 94.5, cut to 94 for whole pixels.
        float rcx = hw - t1x, rcy = hh - t1y;
        float px = x + t2x - rcx + 0.5f, py = y + t2y - rcy + 0.5f;
        if (subPixel)
            DrawImageRotated(image, px, py, transform.mRot, rcx, rcy, &srcRect);
        else
            DrawImageRotated(image, static_cast<int>(px), static_cast<int>(py), transform.mRot, static_cast<int>(rcx),
                static_cast<int>(rcy), &srcRect);
        return;
    }
    if (transform.mHaveScale) {
        float sx = transform.mScaleX, sy = transform.mScaleY;
        // A pure horizontal flip keeps its size, so it needs no stretching.
        if (sx == -1.0f && sy == 1.0f) {
            DrawImageMirrored(image, static_cast<int>(t2x + t1x + x - hw + 0.5f),
                static_cast<int>(t2y + t1y + y - hh + 0.5f), srcRect, true);
            return;
        }
        float hw2 = hw * sx, hh2 = hh * sy;
        // For a source 20 wide, sx = 1.5, x = 100 and t2x = 0, hw2 is 15 and the destination runs
        // from 85 for 30 pixels.
        Rect dest(static_cast<int>(x + t2x - hw2), static_cast<int>(y + t2y - hh2), static_cast<int>(hw2 + hw2),
            static_cast<int>(hh2 + hh2));
        DrawImageMirrored(image, dest, srcRect, sx < 0.0f);
        return;
    }
    // Without rotation or scaling the two translations simply add up. The 0.5 makes the later cut
    // to whole pixels round to the nearest for positive positions.
    float px = t2x + t1x + x - hw + 0.5f, py = t2y + t1y + y - hh + 0.5f;
    if (subPixel)
        DrawImageAtFloat(image, px, py, srcRect);
    else
        DrawImage(image, static_cast<int>(px), static_cast<int>(py), srcRect);
}

void Graphics::DrawImageBox(const Rect& destRect, Image* image)
{
    DrawImageBox(Rect(0, 0, image->mWidth, image->mHeight), destRect, image);
}

void Graphics::DrawImageBox(const Rect& src, const Rect& dest, Image* image)
{
    if (src.mWidth <= 0 || src.mHeight <= 0)
        return;
    // The middle takes the remainder of the division: width 10 splits into 3, 4 and 3. As the
    // source is not empty, mw and mh are at least 1 and can be divided by below.
    int cw = src.mWidth / 3, ch = src.mHeight / 3;
    int mw = src.mWidth - 2 * cw, mh = src.mHeight - 2 * ch;

    DrawImage(image, dest.mX, dest.mY, Rect(src.mX, src.mY, cw, ch));
    DrawImage(image, dest.mX + dest.mWidth - cw, dest.mY, Rect(src.mX + cw + mw, src.mY, cw, ch));
    DrawImage(image, dest.mX, dest.mY + dest.mHeight - ch, Rect(src.mX, src.mY + ch + mh, cw, ch));
    DrawImage(image, dest.mX + dest.mWidth - cw, dest.mY + dest.mHeight - ch,
        Rect(src.mX + src.mWidth - cw, src.mY + src.mHeight - ch, cw, ch));

    // Rounded up so that the tiles cover the whole gap: a destination 51 wide with cw = 3 and mw =
    // 4 has 45 to fill and takes 12 tiles. When the corners leave no gap the count is not positive
    // and the loops do not run.
    int across = (dest.mWidth - 2 * cw + mw - 1) / mw;
    int down = (dest.mHeight - 2 * ch + mh - 1) / mh;

    // A copy takes the narrower clip, which cuts the last tile short of the corner, while this
    // context keeps its own clip.
    Graphics edges(*this);
    edges.ClipRect(dest.mX + cw, dest.mY, dest.mWidth - 2 * cw, dest.mHeight);
    for (int i = 0; i < across; ++i) {
        edges.DrawImage(image, dest.mX + cw + i * mw, dest.mY, Rect(src.mX + cw, src.mY, mw, ch));
        edges.DrawImage(image, dest.mX + cw + i * mw, dest.mY + dest.mHeight - ch,
            Rect(src.mX + cw, src.mY + src.mHeight - ch, mw, ch));
    }

    Graphics sides(*this);
    sides.ClipRect(dest.mX, dest.mY + ch, dest.mWidth, dest.mHeight - 2 * ch);
    for (int j = 0; j < down; ++j) {
        sides.DrawImage(image, dest.mX, dest.mY + ch + j * mh, Rect(src.mX, src.mY + ch, cw, mh));
        sides.DrawImage(image, dest.mX + dest.mWidth - cw, dest.mY + ch + j * mh,
            Rect(src.mX + src.mWidth - cw, src.mY + ch, cw, mh));
    }

    // The centre is cut on both axes, as its last column and last row of tiles may both run over.
    Graphics centre(*this);
    centre.ClipRect(dest.mX + cw, dest.mY + ch, dest.mWidth - 2 * cw, dest.mHeight - 2 * ch);
    for (int i = 0; i < across; ++i)
        for (int j = 0; j < down; ++j)
            centre.DrawImage(
                image, dest.mX + cw + i * mw, dest.mY + ch + j * mh, Rect(src.mX + cw, src.mY + ch, mw, mh));
}

} // namespace Engine
