// The stretched blits of a surface image: nearest-pixel (through DirectDraw when it can, else
// into the locked surface), filtered (through a memory image, kept when small, then one blit),
// and mirrored.
#include "engine/graphics/D3DInterface.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/FilteredStretchCache.h"
#include "engine/graphics/PixelRows.h"
#include "engine/graphics/SourceFetch.h"
#include "engine/graphics/SurfaceBlitKernels.h"
#include "engine/graphics/SurfacePixels.h"

#include <memory>
#include <vector>

namespace Engine {

using PixelBlend::DirectFetch;
using PixelBlend::PaletteFetch;

namespace {

// The four pixel forms of the nearest stretch: the blit kernels' own, with the stretch's test
// of which source pixels leave the surface alone.
struct StretchNormalWhite : SurfaceKernels::WhiteChannels<SurfaceKernels::kChannels32> {
    bool Skips(uint32_t D) const { return (D >> 24) == 0; }
    // Opaque: the kept part of d is below every channel of 8 bits or less, so D stands alone.
    uint32_t operator()(uint32_t D, uint32_t d) const { return (D >> 24) == 255 ? Opaque(D, d) : Blend(D, d); }
};

struct StretchNormalTinted : SurfaceKernels::PerChannel {
    bool Skips(uint32_t D) const { return ((D >> 24) * mA) / 255 == 0; }
    uint32_t operator()(uint32_t D, uint32_t d) const { return Blend(D, d); }
};

struct StretchAddWhite : SurfaceKernels::AddWhite {
    bool Skips(uint32_t D) const { return D == 0; }
};

struct StretchAddTinted : SurfaceKernels::AddTinted {
    bool Skips(uint32_t D) const { return D == 0; }
};

// The source columns of the destination columns, kept per thread between calls.
std::vector<int>& ColumnTable()
{
    thread_local std::vector<int> columns;
    return columns;
}

// Calls row(destination row j, index of the source row's first pixel, source column of each
// destination column) for each destination row.
template <typename Row>
void ForEachStretchRow(const Rect& dest, const DoubleRect& src, int srcWidth, int srcHeight, Row row)
{
    int32_t stepX = static_cast<int32_t>(src.mWidth * 65536 / dest.mWidth);
    int32_t stepY = static_cast<int32_t>(src.mHeight * 65536 / dest.mHeight);
    int64_t startX = static_cast<int64_t>(src.mX * 65536), startY = static_cast<int64_t>(src.mY * 65536);
    // Positions are kept inside the source: the rounding of a caller's rectangle must not read past it.
    std::vector<int>& columns = ColumnTable();
    columns.resize(static_cast<size_t>(dest.mWidth));
    for (int i = 0; i < dest.mWidth; ++i)
        columns[static_cast<size_t>(i)]
            = static_cast<int>(std::clamp<int64_t>((startX + int64_t(i) * stepX) >> 16, 0, srcWidth - 1));
    for (int j = 0; j < dest.mHeight; ++j) {
        int64_t line = std::clamp<int64_t>((startY + int64_t(j) * stepY) >> 16, 0, srcHeight - 1);
        row(j, static_cast<size_t>(line) * srcWidth, columns.data());
    }
}

template <typename Pixel, typename Fetch, typename Form>
void StretchRows(const SurfacePixels& s, const Rect& dest, const DoubleRect& src, int srcWidth, int srcHeight,
    bool mirrored, Fetch fetch, const Form& form)
{
    ForEachStretchRow(dest, src, srcWidth, srcHeight, [&](int j, size_t from, const int* columns) {
        Pixel* out = s.Row<Pixel>(dest.mY + j) + dest.mX;
        for (int i = 0; i < dest.mWidth; ++i) {
            uint32_t D = fetch(from + static_cast<size_t>(columns[i]));
            if (form.Skips(D))
                continue;
            Pixel& p = out[mirrored ? dest.mWidth - 1 - i : i];
            p = static_cast<Pixel>(form(D, p));
        }
    });
}

// The untinted normal form onto a 16-bit surface, left to right: each row's source pixels are
// picked into a row of their own, then laid over the surface a vector at a time
// (PixelRows::Over16 is StretchNormalWhite's pixel on such a surface).
template <typename Fetch>
void StretchOver16(
    const SurfacePixels& s, const Rect& dest, const DoubleRect& src, int srcWidth, int srcHeight, Fetch fetch)
{
    thread_local std::vector<uint32_t> picked;
    picked.resize(static_cast<size_t>(dest.mWidth));
    ForEachStretchRow(dest, src, srcWidth, srcHeight, [&](int j, size_t from, const int* columns) {
        for (int i = 0; i < dest.mWidth; ++i)
            picked[static_cast<size_t>(i)] = fetch(from + static_cast<size_t>(columns[i]));
        PixelRows::OverRow16(s.Row<uint16_t>(dest.mY + j) + dest.mX, picked.data(), picked.size(), s.mMask);
    });
}

} // namespace

void DDImage::NearestStretch(
    MemoryImage& src, const Rect& dest, const DoubleRect& part, const Color& color, int drawMode, bool mirrored)
{
    src.UpdateAlphaFlags();
    const uint32_t* native = src.GetDisplayFormatBits(mDisplayInterface);
    LockedPixels locked(*this);
    if (!locked)
        return;
    const SurfacePixels& s = *locked;
    Rect inside = dest.Intersection(Rect(0, 0, mWidth, mHeight));
    if (inside != dest || src.mWidth <= 0 || src.mHeight <= 0)
        return;
    if (drawMode != DRAWMODE_NORMAL && !s.HasTables())
        return;
    bool white = color == Color::White;
    // At its own size on a 32-bit surface an untinted stretch takes each source pixel once, in
    // place, and lays it as the blit does: the blit's row kernels draw it (a button's picture is
    // drawn so every frame). A volatile source is blitted from its own bits, so it stays here.
    const Rect whole(static_cast<int>(part.mX), static_cast<int>(part.mY), dest.mWidth, dest.mHeight);
    if (drawMode == DRAWMODE_NORMAL && white && s.mBitCount == 32 && !mirrored && !src.mIsVolatile
        && part.mX == whole.mX && part.mY == whole.mY && part.mWidth == whole.mWidth && part.mHeight == whole.mHeight
        && whole.mX >= 0 && whole.mY >= 0 && whole.mX + whole.mWidth <= src.mWidth
        && whole.mY + whole.mHeight <= src.mHeight) {
        BlitNormal(&src, dest.mX, dest.mY, whole, color);
        return;
    }
    uint32_t a = Component(color.mAlpha);
    std::array<uint32_t, 3> m = TintFactors(color);
    auto run = [&](const auto& form) {
        auto rows = [&](auto fetch) {
            if (s.mBitCount == 16)
                StretchRows<uint16_t>(s, dest, part, src.mWidth, src.mHeight, mirrored, fetch, form);
            else
                StretchRows<uint32_t>(s, dest, part, src.mWidth, src.mHeight, mirrored, fetch, form);
        };
        if (src.mColorTable)
            rows(PaletteFetch{native, src.mColorIndices});
        else
            rows(DirectFetch{native});
    };
    if (drawMode == DRAWMODE_NORMAL && white && s.mBitCount == 16 && !mirrored) {
        if (src.mColorTable)
            StretchOver16(s, dest, part, src.mWidth, src.mHeight, PaletteFetch{native, src.mColorIndices});
        else
            StretchOver16(s, dest, part, src.mWidth, src.mHeight, DirectFetch{native});
        return;
    }
    if (drawMode == DRAWMODE_NORMAL && white)
        run(StretchNormalWhite{{{s.mMask[0], s.mMask[1], s.mMask[2]}}});
    else if (drawMode == DRAWMODE_NORMAL)
        run(StretchNormalTinted{{{s.mMask[0], s.mMask[1], s.mMask[2]}, {m[0], m[1], m[2]}, a, false}});
    else if (white)
        run(StretchAddWhite{{s}});
    else
        run(StretchAddTinted{{s, {m[0], m[1], m[2]}}});
}

void DDImage::BlitStretched(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
    const Color& color, int drawMode, bool fastStretch)
{
    image->mDrawn = true;
    UpdateAlphaFlags();
    if (Is3DScreen()) {
        mDisplayInterface->mD3DInterface->StretchBlt(
            image, destRect, srcRect, &clipRect, color, drawMode, fastStretch, false);
        return;
    }
    // An image whose picture cannot live on a surface is drawn in memory (the surface path
    // would draw nothing on it).
    if (UsesMemoryPath(false)) {
        MemoryImage::BlitStretched(image, destRect, srcRect, clipRect, color, drawMode, fastStretch);
        return;
    }
    Rect clipped = destRect.Intersection(clipRect.Intersection(Rect(0, 0, mWidth, mHeight)));
    if (clipped.mWidth <= 0 || clipped.mHeight <= 0 || destRect.mWidth <= 0 || destRect.mHeight <= 0)
        return;
    double kx = static_cast<double>(srcRect.mWidth) / destRect.mWidth;
    double ky = static_cast<double>(srcRect.mHeight) / destRect.mHeight;
    DoubleRect part(srcRect.mX + (clipped.mX - destRect.mX) * kx, srcRect.mY + (clipped.mY - destRect.mY) * ky,
        srcRect.mWidth + (clipped.mWidth - destRect.mWidth) * kx,
        srcRect.mHeight + (clipped.mHeight - destRect.mHeight) * ky);
    if (!(part.mWidth > 0.0) || !(part.mHeight > 0.0))
        return;
    MemoryImage* src = dynamic_cast<MemoryImage*>(image);

    if (fastStretch) {
        DDImage* srcSurface = dynamic_cast<DDImage*>(image);
        if (srcSurface && color == Color::White && drawMode == DRAWMODE_NORMAL) {
            srcSurface->UpdateAlphaFlags();
            if (!srcSurface->mHasAlpha && srcSurface->GetSurface()) {
                if (GetSurface()) {
                    platform::dd::DDRect from{static_cast<int>(part.mX), static_cast<int>(part.mY),
                        static_cast<int>(part.mX + part.mWidth), static_cast<int>(part.mY + part.mHeight)};
                    platform::dd::DDRect to{
                        clipped.mX, clipped.mY, clipped.mX + clipped.mWidth, clipped.mY + clipped.mHeight};
                    BltAroundLock(srcSurface, to, from);
                }
                DropMemoryCopies();
                return;
            }
        }
        if (src)
            NearestStretch(*src, clipped, part, color, drawMode, false);
        DropMemoryCopies();
        return;
    }

    // Filtered: straight into memory when the surface cannot show the result; else into a
    // picture of the clipped size, which one blit then lays on this image with the call's colour
    // and mode (the stretch itself is untinted, so the colour counts once). Small pictures are
    // kept for the next stretch of the same pixels and geometry.
    if (mHasTrans || mDisplayInterface->mIs3D) {
        MemoryImage::BlitStretched(image, destRect, srcRect, clipRect, color, drawMode, false);
        return;
    }
    if (src) {
        Rect shifted(destRect.mX - clipped.mX, destRect.mY - clipped.mY, destRect.mWidth, destRect.mHeight);
        FilteredStretchCache& kept = FilteredStretchCache::OfThread();
        MemoryImage* picture = kept.Find(*src, srcRect, shifted, clipped.mWidth, clipped.mHeight, *mDisplayInterface);
        std::unique_ptr<MemoryImage> own;
        if (picture == nullptr) {
            picture = kept.Make(*src, srcRect, shifted, clipped.mWidth, clipped.mHeight, *mDisplayInterface);
            if (picture == nullptr) {
                own = std::make_unique<MemoryImage>(mApp);
                own->Create(clipped.mWidth, clipped.mHeight);
                picture = own.get();
            }
            picture->MemoryImage::BlitStretched(image, shifted, srcRect, Rect(0, 0, clipped.mWidth, clipped.mHeight),
                Color::White, DRAWMODE_NORMAL, false);
        }
        Blit(picture, clipped.mX, clipped.mY, Rect(0, 0, clipped.mWidth, clipped.mHeight), color, drawMode);
    }
    DropMemoryCopies();
}

void DDImage::BlitStretchedMirrored(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
    const Color& color, int drawMode, bool fastStretch)
{
    image->mDrawn = true;
    UpdateAlphaFlags();
    if (Is3DScreen()) {
        mDisplayInterface->mD3DInterface->StretchBlt(
            image, destRect, srcRect, &clipRect, color, drawMode, fastStretch, true);
        return;
    }
    if (UsesMemoryPath(false)) {
        MemoryImage::BlitStretchedMirrored(image, destRect, srcRect, clipRect, color, drawMode, fastStretch);
        return;
    }
    DoubleRect part;
    Rect clipped;
    if (!StretchMirrorClip(srcRect, clipRect.Intersection(Rect(0, 0, mWidth, mHeight)), destRect, part, clipped))
        return;
    if (MemoryImage* src = dynamic_cast<MemoryImage*>(image)) {
        if (clipped.mWidth > 0 && clipped.mHeight > 0)
            NearestStretch(*src, clipped, part, color, drawMode, true);
    }
    DropMemoryCopies();
}

bool DDImage::StretchMirrorClip(
    const Rect& srcRect, const Rect& clipRect, const Rect& destRect, DoubleRect& clippedSrc, Rect& clippedDest)
{
    clippedDest = destRect.Intersection(clipRect);
    if (destRect.mWidth == 0 || destRect.mHeight == 0)
        return false;
    double kx = static_cast<double>(srcRect.mWidth) / destRect.mWidth;
    double ky = static_cast<double>(srcRect.mHeight) / destRect.mHeight;
    clippedSrc.mX = (destRect.mX + destRect.mWidth - clippedDest.mX - clippedDest.mWidth) * kx + srcRect.mX;
    clippedSrc.mY = (clippedDest.mY - destRect.mY) * ky + srcRect.mY;
    clippedSrc.mWidth = srcRect.mWidth + kx * (clippedDest.mWidth - destRect.mWidth);
    clippedSrc.mHeight = srcRect.mHeight + ky * (clippedDest.mHeight - destRect.mHeight);
    return clippedSrc.mWidth > 0.0 && clippedSrc.mHeight > 0.0;
}

} // namespace Engine
