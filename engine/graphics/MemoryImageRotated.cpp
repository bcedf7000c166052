/*
 * Draws one image into another with bilinear filtering at fractional positions and at an angle.
 * BlitAtFloat is the zero-angle case of BlitRotated, which has the setup object clip the shape and
 * then picks a source fetch and a blend path. RotateRows walks the resulting spans, takes one
 * sample per destination pixel and hands it to the path's Apply. The paths are small structs with
 * a common Apply signature, so the loop is instantiated for each fetch and path and the choice is
 * made once per blit.
 */
#include "engine/graphics/ApplicationSeam.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/PixelBlend.h"
#include "engine/graphics/RotatedGeometry.h"
#include "engine/graphics/SourceFetch.h"

#include <algorithm>
#include <cmath>

namespace Engine {

using namespace PixelBlend;

namespace {

// Composition of premultiplied sums (red in bits 24.., green 16.., blue 8..)
// of alpha T over the destination.
inline uint32_t ComposeSample(uint32_t sumR, uint32_t sumG, uint32_t sumB, uint32_t t, uint32_t d)
{
    // Coverage from 251 up counts as opaque: the destination is ignored and the sums only move
    // down to their pixel positions.
    if (t >= 251)
        return 0xFF000000u | (((sumR & 0xFF000000u) | (sumG & 0xFF0000u) | (sumB & 0xFF00u)) >> 8);
    uint32_t da = Alpha(d), k = 256 - t;
    // Resulting alpha on a 1 to 256 scale. Callers must rule out t == 0, since with da == 0 that
    // makes a1 zero and the divisions below fail. For da = 0 and t = 128, k is 128, a1 is 128 and
    // the stored alpha is 127; an opaque destination stays at 255.
    uint32_t a1 = 256 - ((256 - da) * k) / 256;
    uint32_t r = (((sumR & 0xFF000000u) + ((((R(d) * da) >> 8) & 0xFF0000u) * k)) / a1) & 0xFF0000u;
    uint32_t g = (((sumG & 0xFF0000u) + ((((G(d) * da) >> 8) & 0xFF00u) * k)) / a1) & 0xFF00u;
    uint32_t b = (((sumB & 0xFF00u) + ((Blue(d) * da) / 256) * k) / a1) & 0xFFu;
    return ((a1 - 1) << 24) | r | g | b;
}

struct NormalWhite {
    uint32_t Apply(const Rotated::Sample& s, uint32_t d) const
    {
        return s.mT == 0 ? d : ComposeSample(s.mSumR, s.mSumG, s.mSumB, s.mT, d);
    }
};

struct NormalTinted {
    uint32_t mA, mR, mG, mB;
    // The sample is taken by value because its sums are rebuilt in place.
    uint32_t Apply(Rotated::Sample s, uint32_t d) const
    {
        // Re-weight by the colour's alpha, then tint the sums.
        s.mT = s.mSumR = s.mSumG = s.mSumB = 0;
        for (int i = 0; i < 4; ++i) {
            // A faint tint can truncate every weight to zero (1 * 255 >> 8 is 0), hence the check
            // of mT after the loop rather than before it.
            uint32_t k = (mA * s.mK[i]) >> 8;
            s.mT += k;
            s.mSumR += R(s.mP[i]) * k;
            s.mSumG += G(s.mP[i]) * k;
            s.mSumB += B(s.mP[i]) * k;
        }
        if (s.mT == 0)
            return d;
        // Using the channel plus one makes 255 multiply by exactly 256, leaving that sum's top
        // byte unchanged. Red is shifted down first so the product fits 32 bits.
        return ComposeSample(((s.mSumR >> 8) * (mR + 1)) & 0xFF000000u,
            (((s.mSumG & 0xFF0000u) * (mG + 1)) & 0xFF000000u) >> 8,
            (((s.mSumB & 0xFF00u) * (mB + 1)) & 0xFF0000u) >> 8, s.mT, d);
    }
};

struct AdditiveWhite {
    const uint8_t* mClamp;
    uint32_t Apply(const Rotated::Sample& s, uint32_t d) const
    {
        if (s.mT == 0)
            return d;
        // The destination alpha is kept; a channel sum can reach 510 before the clamp table limits
        // it.
        return (d & 0xFF000000u) | (Clamp(mClamp, int(Red(d) + (s.mSumR >> 24))) << 16)
            | (Clamp(mClamp, int(Green(d) + (s.mSumG >> 16))) << 8) | Clamp(mClamp, int(Blue(d) + (s.mSumB >> 8)));
    }
};

struct AdditiveTinted {
    const uint8_t* mClamp;
    // Tint channels already multiplied by the tint's alpha: red 200 at alpha 128 gives 100.
    int mFR, mFG, mFB;
    uint32_t Apply(const Rotated::Sample& s, uint32_t d) const
    {
        if (s.mT == 0)
            return d;
        int r = static_cast<int>(((s.mSumR >> 24) * static_cast<uint32_t>(mFR)) >> 8);
        int g = static_cast<int>((static_cast<uint64_t>(s.mSumG) * static_cast<uint32_t>(mFG)) >> 24);
        int b = static_cast<int>((static_cast<uint64_t>(s.mSumB) * static_cast<uint32_t>(mFB)) >> 16);
        return (d & 0xFF000000u) | (Clamp(mClamp, int(Red(d)) + r) << 16) | (Clamp(mClamp, int(Green(d)) + g) << 8)
            | Clamp(mClamp, int(Blue(d)) + b);
    }
};

template <typename Fetch, typename Path>
void RotateRows(uint32_t* dest, int destPitch, Fetch fetch, size_t srcBase, int srcPitch, const Rotated::Setup& setup,
    const Path& path)
{
    setup.ForEachRow([&](int row, int x, int32_t u, int32_t v, int32_t du, int32_t dv, int count) {
        uint32_t* d = dest + static_cast<size_t>(row) * destPitch + x;
        for (int col = 0; col < count; ++col) {
            // u and v are relative to srcBase, and advance by du and dv per destination column.
            Rotated::Sample sample = Rotated::BilinearSample(fetch, srcBase, srcPitch, u, v);
            d[col] = path.Apply(sample, d[col]);
            u += du;
            v += dv;
        }
    });
}

} // namespace

void MemoryImage::BlitAtFloat(
    Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color, int drawMode)
{
    BlitRotated(image, x, y, srcRect, clipRect, color, drawMode, 0.0, 0.0f, 0.0f);
}

void MemoryImage::BlitRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
    const Color& color, int drawMode, double angle, float rotCenterX, float rotCenterY)
{
    image->mDrawn = true;
    MemoryImage* src = dynamic_cast<MemoryImage*>(image);
    uint32_t* dest = GetBits();
    Rotated::Setup setup;
    if (src
        && setup.Compute(
            srcRect, src->mWidth, src->mHeight, x, y, angle, rotCenterX, rotCenterY, clipRect, mWidth, mHeight)) {
        const Rect& srcPart = setup.mSrcPart;
        // Pixel index of the source part's top left corner: (3, 2) in an image 64 wide gives 131.
        size_t base = static_cast<size_t>(srcPart.mY) * src->mWidth + srcPart.mX;
        WithSourceFetch(*src, [&](auto fetch) {
            auto rows = [&](const auto& path) { RotateRows(dest, mWidth, fetch, base, src->mWidth, setup, path); };
            const uint8_t* clamp = AppSeam::GetClampTable(mApp);
            bool white = color == Color::White;
            if (drawMode == DRAWMODE_NORMAL) {
                if (white)
                    rows(NormalWhite{});
                else
                    rows(NormalTinted{static_cast<uint32_t>(color.mAlpha), static_cast<uint32_t>(color.mRed),
                        static_cast<uint32_t>(color.mGreen), static_cast<uint32_t>(color.mBlue)});
            } else if (white) {
                // Every mode other than DRAWMODE_NORMAL is drawn additively.
                rows(AdditiveWhite{clamp});
            } else {
                rows(AdditiveTinted{clamp, color.mRed * color.mAlpha / 255, color.mGreen * color.mAlpha / 255,
                    color.mBlue * color.mAlpha / 255});
            }
        });
    }
    // Runs even when nothing was drawn.
    OnBitsChanged();
}

} // namespace Engine
