/*
 * Draws a rectangle of one memory image onto another at whole-pixel positions, without scaling.
 * Blit clips the rectangle once, then hands the clipped area and a fetch object for the source's
 * storage to a normal or an additive routine; multiply is done in place. Those routines pick a
 * loop by the tint, the source's storage and the alpha flags, so the source's flags must be
 * current before they are read. Blit ends with OnBitsChanged, which drops the destination's
 * derived forms. The mirrored variants only mark the source as drawn.
 */
#include "engine/graphics/ApplicationSeam.h"
#include "engine/graphics/BlitClip.h"
#include "engine/graphics/BlitKernels.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/PixelBlend.h"
#include "engine/graphics/PixelBlendRows.h"
#include "engine/graphics/PixelBlendSse2.h"
#include "engine/graphics/SourceFetch.h"

#include <cstring>
#include <type_traits>

namespace Engine {

using namespace PixelBlend;

namespace {

// Works for a destination of any alpha: the kernel gives the pixel's effective alpha m, Compose
// joins it with the alpha already in d[x], and Blend mixes the colours by that result. A pixel
// whose m is 0 is left exactly as it was.
template <typename Kernel, typename Fetch>
void BlitGeneral(uint32_t* dest, int destPitch, Fetch fetch, int srcPitch, const BlitClip& c, const Kernel& kernel)
{
    for (int y = 0; y < c.mSrc.mHeight; ++y) {
        uint32_t* d = dest + static_cast<size_t>(c.mDestY + y) * destPitch + c.mDestX;
        size_t s = static_cast<size_t>(c.mSrc.mY + y) * srcPitch + c.mSrc.mX;
        for (int x = 0; x < c.mSrc.mWidth; ++x) {
            uint32_t sp = fetch(s + x);
            int m = kernel.EffectiveAlpha(sp);
            if (m == 0)
                continue;
            d[x] = kernel.Blend(sp, d[x], Compose(static_cast<int>(Alpha(d[x])), m));
        }
    }
}

// Onto an opaque destination with no tint: the source's alpha run lengths let
// opaque runs be copied whole and transparent runs skipped (32-bit rows by
// OverOpaqueRows, palettised ones pixel by pixel).
template <typename Fetch>
void BlitOverOpaque(uint32_t* dest, int destPitch, Fetch fetch, const uint32_t* srcBits, const uint8_t* runs,
    int srcPitch, const BlitClip& c)
{
    // Null runs are accepted on this route only; the palettised loop below reads them at the start
    // of each run.
    if (srcBits) {
        size_t first = static_cast<size_t>(c.mSrc.mY) * srcPitch + c.mSrc.mX;
        OverOpaqueRows(srcBits + first, srcPitch, runs ? runs + first : nullptr,
            dest + static_cast<size_t>(c.mDestY) * destPitch + c.mDestX, destPitch, c.mSrc.mWidth, c.mSrc.mHeight);
        return;
    }
    for (int y = 0; y < c.mSrc.mHeight; ++y) {
        uint32_t* d = dest + static_cast<size_t>(c.mDestY + y) * destPitch + c.mDestX;
        size_t rowStart = static_cast<size_t>(c.mSrc.mY + y) * srcPitch + c.mSrc.mX;
        int x = 0;
        while (x < c.mSrc.mWidth) {
            size_t s = rowStart + x;
            int run = runs[s];
            // A run is counted without regard to the clip, so it is cut to what is left of the
            // row: a run of 10 with 4 columns to go becomes 4. Runs must be at least 1, or x would
            // not advance.
            if (run > c.mSrc.mWidth - x)
                run = c.mSrc.mWidth - x;
            // The first pixel decides for the whole run, because a run holds one alpha class.
            // Translucent pixels may still differ in alpha, so each of those is fetched and
            // blended by itself.
            uint32_t first = fetch(s);
            uint32_t a = Alpha(first);
            if (a == 255) {
                for (int i = 0; i < run; ++i)
                    d[x + i] = fetch(s + i);
            } else if (a != 0) {
                for (int i = 0; i < run; ++i)
                    d[x + i] = BlendOverOpaque(fetch(s + i), d[x + i]);
            }
            x += run;
        }
    }
}

// An untinted blit onto an opaque destination can copy or use run lengths. Otherwise 32-bit
// sources with a tint go row by row through TintOverRun, and what remains goes through
// BlitGeneral.
template <typename Fetch>
void BlitNormal(
    MemoryImage& destImage, uint32_t* dest, MemoryImage& src, Fetch fetch, const BlitClip& c, const Color& color)
{
    int destPitch = destImage.mWidth, srcPitch = src.mWidth;
    if (color == Color::White && !destImage.mHasTrans && !destImage.mHasAlpha) {
        // The widest row form goes without the runs: a source that changes then has none to make.
        const bool runsRead = src.mColorTable || !src.mBits || !WideOverOpaqueRows();
        // Must come before the flag test below: it brings mHasTrans and mHasAlpha up to date, and
        // stale flags could send a picture with transparent pixels down the plain copy.
        src.PrepareToDraw(nullptr, false, runsRead);
        const uint8_t* runs = runsRead ? src.GetAlphaRunLengths() : nullptr;
        const uint32_t* srcBits = src.mColorTable ? nullptr : src.mBits;
        // Forced flags are set by a caller and do not prove that the pixels are opaque, so a
        // source in forced mode does not take the copy. memmove allows the two stretches of a row
        // to overlap, as when an image is drawn onto itself.
        if (srcBits && !src.mForcedMode && !src.mHasTrans && !src.mHasAlpha) {
            // Every run is opaque: whole rows are copied.
            for (int y = 0; y < c.mSrc.mHeight; ++y)
                std::memmove(dest + static_cast<size_t>(c.mDestY + y) * destPitch + c.mDestX,
                    srcBits + static_cast<size_t>(c.mSrc.mY + y) * srcPitch + c.mSrc.mX,
                    static_cast<size_t>(c.mSrc.mWidth) * sizeof(uint32_t));
            return;
        }
        BlitOverOpaque(dest, destPitch, fetch, srcBits, runs, srcPitch, c);
    } else if constexpr (std::is_same_v<Fetch, DirectFetch>) {
        // Only DirectFetch is used here for its mBits pointer. The compile-time test keeps this
        // branch from being instantiated for other fetch types.
        WithNormalKernel(color, [&](const auto& kernel) {
            using K = std::decay_t<decltype(kernel)>;
            // A white tint gets this far only when the destination is flagged as having
            // transparent or translucent pixels, which BlitGeneral composes one at a time.
            if constexpr (!std::is_same_v<K, WhiteKernel>) {
                // Tinted rows from 32-bit bits: four pixels at a time over opaque destinations.
                for (int y = 0; y < c.mSrc.mHeight; ++y)
                    TintOverRun(fetch.mBits + static_cast<size_t>(c.mSrc.mY + y) * srcPitch + c.mSrc.mX,
                        dest + static_cast<size_t>(c.mDestY + y) * destPitch + c.mDestX, c.mSrc.mWidth, kernel);
            } else {
                BlitGeneral(dest, destPitch, fetch, srcPitch, c, kernel);
            }
        });
    } else {
        WithNormalKernel(color, [&](const auto& kernel) { BlitGeneral(dest, destPitch, fetch, srcPitch, c, kernel); });
    }
}

// The additive kernels: what each source pixel adds to each destination channel.
struct AddPlain {
    void Terms(uint32_t s, int t[3]) const
    {
        t[0] = static_cast<int>(Red(s));
        t[1] = static_cast<int>(Green(s));
        t[2] = static_cast<int>(Blue(s));
    }
};

// Scales by alpha with a shift instead of a division by 255, so even full alpha loses a little:
// 255 * 255 >> 8 is 254.
struct AddByAlpha {
    void Terms(uint32_t s, int t[3]) const
    {
        uint32_t a = Alpha(s);
        t[0] = static_cast<int>((Red(s) * a) >> 8);
        t[1] = static_cast<int>((Green(s) * a) >> 8);
        t[2] = static_cast<int>((Blue(s) * a) >> 8);
    }
};

// mF holds the tint's channels already scaled by the tint's alpha, so no separate alpha is needed
// here.
struct AddTinted {
    int mF[3];
    void Terms(uint32_t s, int t[3]) const
    {
        t[0] = (mF[0] * static_cast<int>(Red(s))) >> 8;
        t[1] = (mF[1] * static_cast<int>(Green(s))) >> 8;
        t[2] = (mF[2] * static_cast<int>(Blue(s))) >> 8;
    }
};

// Red and green are shifted down once, blue in two steps, which can round one lower: with a factor
// of 255, a channel of 2 and alpha 255, red gives 1 and blue gives 0.
struct AddTintedByAlpha {
    int mF[3];
    void Terms(uint32_t s, int t[3]) const
    {
        int a = static_cast<int>(Alpha(s));
        t[0] = (mF[0] * static_cast<int>(Red(s)) * a) >> 16;
        t[1] = (mF[1] * static_cast<int>(Green(s)) * a) >> 16;
        t[2] = (((mF[2] * static_cast<int>(Blue(s))) >> 8) * a) >> 8;
    }
};

template <typename Kernel, typename Fetch>
void BlitAdd(uint32_t* dest, int destPitch, Fetch fetch, int srcPitch, const BlitClip& c, const uint8_t* clamp,
    const Kernel& kernel)
{
    for (int y = 0; y < c.mSrc.mHeight; ++y) {
        uint32_t* d = dest + static_cast<size_t>(c.mDestY + y) * destPitch + c.mDestX;
        size_t s = static_cast<size_t>(c.mSrc.mY + y) * srcPitch + c.mSrc.mX;
        for (int x = 0; x < c.mSrc.mWidth; ++x) {
            int t[3];
            kernel.Terms(fetch(s + x), t);
            uint32_t dp = d[x];
            // The destination keeps its alpha. A channel sum can reach 510, so it goes through the
            // clamp table before being shifted into place; otherwise it would spill into the next
            // channel.
            d[x] = (dp & 0xFF000000u) | (Clamp(clamp, static_cast<int>(Red(dp)) + t[0]) << 16)
                | (Clamp(clamp, static_cast<int>(Green(dp)) + t[1]) << 8)
                | Clamp(clamp, static_cast<int>(Blue(dp)) + t[2]);
        }
    }
}

template <typename Fetch>
void BlitAdditive(
    MemoryImage& destImage, uint32_t* dest, MemoryImage& src, Fetch fetch, const BlitClip& c, const Color& color)
{
    int destPitch = destImage.mWidth, srcPitch = src.mWidth;
    const uint8_t* clamp = AppSeam::GetClampTable(destImage.mApp);
    // mHasAlpha picks the kernel below, so it is refreshed first.
    src.UpdateAlphaFlags();
    bool translucent = src.mHasAlpha;
    if (color == Color::White) {
        if (!src.mColorTable) {
            // Saturating adds, four pixels at a time.
            for (int y = 0; y < c.mSrc.mHeight; ++y)
                AddSaturatedRun(src.mBits + static_cast<size_t>(c.mSrc.mY + y) * srcPitch + c.mSrc.mX,
                    dest + static_cast<size_t>(c.mDestY + y) * destPitch + c.mDestX, c.mSrc.mWidth, translucent);
        } else if (translucent) {
            BlitAdd(dest, destPitch, fetch, srcPitch, c, clamp, AddByAlpha{});
        } else {
            BlitAdd(dest, destPitch, fetch, srcPitch, c, clamp, AddPlain{});
        }
        return;
    }
    // An alpha of 128 turns a red of 200 into 200 * 128 / 255 = 100. A tint with alpha 0 gives
    // zero factors and so adds nothing.
    int f[3] = {color.mRed * color.mAlpha / 255, color.mGreen * color.mAlpha / 255, color.mBlue * color.mAlpha / 255};
    if (translucent)
        BlitAdd(dest, destPitch, fetch, srcPitch, c, clamp, AddTintedByAlpha{{f[0], f[1], f[2]}});
    else
        BlitAdd(dest, destPitch, fetch, srcPitch, c, clamp, AddTinted{{f[0], f[1], f[2]}});
}

} // namespace

void MemoryImage::Blit(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    // Set before anything is checked, so the source counts as drawn even when clipping leaves
    // nothing.
    image->mDrawn = true;
    MemoryImage* src = AsMemoryImage(image);
    uint32_t* dest = GetBits();
    if (src && (drawMode == DRAWMODE_NORMAL || drawMode == DRAWMODE_ADDITIVE)) {
        BlitClip c = ClipBlit(x, y, srcRect, src->mWidth, src->mHeight, mWidth, mHeight);
        if (!c.mEmpty) {
            // The lambda is generic, so the loops are compiled for the concrete fetch type and
            // choose the storage once per blit, not per pixel.
            WithSourceFetch(*src, [&](auto fetch) {
                if (drawMode == DRAWMODE_NORMAL)
                    BlitNormal(*this, dest, *src, fetch, c, color);
                else
                    BlitAdditive(*this, dest, *src, fetch, c, color);
            });
        }
    } else if (src && drawMode == DRAWMODE_MULTIPLY) {
        // The destination's colour times the source's (the lighting's light map); its alpha stays.
        BlitClip c = ClipBlit(x, y, srcRect, src->mWidth, src->mHeight, mWidth, mHeight);
        const uint32_t* bits = src->GetBits();
        for (int row = 0; !c.mEmpty && row < c.mSrc.mHeight; ++row) {
            const uint32_t* from = bits + static_cast<size_t>(c.mSrc.mY + row) * src->mWidth + c.mSrc.mX;
            uint32_t* to = dest + static_cast<size_t>(c.mDestY + row) * mWidth + c.mDestX;
            for (int col = 0; col < c.mSrc.mWidth; ++col) {
                const uint32_t s = from[col];
                const uint32_t d = to[col];
                uint32_t out = d & 0xFF000000u;
                // Adding 127 before dividing rounds to nearest: 200 times 128 gives 25727 / 255 =
                // 100. A source channel of 255 leaves the destination's unchanged and 0 makes it
                // 0; the source's alpha and the tint play no part.
                for (int shift = 0; shift < 24; shift += 8)
                    out |= ((((d >> shift) & 255u) * ((s >> shift) & 255u) + 127u) / 255u) << shift;
                to[col] = out;
            }
        }
    }
    // Reached for every mode, also when nothing was drawn, so derived forms may be rebuilt
    // needlessly but are not left stale.
    OnBitsChanged();
}

void MemoryImage::BlitMirrored(Image* image, int, int, const Rect&, const Color&, int) { image->mDrawn = true; }

void MemoryImage::BlitStretchedMirrored(Image* image, const Rect&, const Rect&, const Rect&, const Color&, int, bool)
{
    image->mDrawn = true;
}

} // namespace Engine
