#include "engine/graphics/MemoryImage.h"

#include "engine/graphics/ApplicationSeam.h"
#include "engine/graphics/PixelBlend.h"
#include "engine/graphics/SourceFetch.h"

#include <algorithm>
#include <cmath>

namespace Engine {

using namespace PixelBlend;

namespace {

// The premultiplied bilinear sample of four source pixels: integer weights k_i
// (alpha included), their sum T and the weighted channel sums in place.
struct Sample {
    uint32_t mP[4];
    uint32_t mK[4];
    uint32_t mT;
    uint32_t mSumR;
    uint32_t mSumG;
    uint32_t mSumB;
};

template <typename Fetch>
inline Sample BilinearSample(Fetch fetch, size_t base, int pitch, int32_t u, int32_t v)
{
    size_t i00 = base + static_cast<size_t>(v >> 16) * pitch + static_cast<size_t>(u >> 16);
    uint32_t p[4] = {fetch(i00), fetch(i00 + 1), fetch(i00 + pitch), fetch(i00 + pitch + 1)};
    uint64_t fu = static_cast<uint32_t>((u & 0xFFFE) | 1), fv = static_cast<uint32_t>((v & 0xFFFE) | 1);
    uint64_t gu = 65536 - fu, gv = 65536 - fv;
    uint64_t w[4] = {gu * gv / 65536, fu * gv / 65536, gu * fv / 65536, fu * fv / 65536};
    Sample s{};
    for (int i = 0; i < 4; ++i) {
        s.mP[i] = p[i];
        s.mK[i] = static_cast<uint32_t>((w[i] * Alpha(p[i])) >> 16);
        s.mT += s.mK[i];
        s.mSumR += R(p[i]) * s.mK[i];
        s.mSumG += G(p[i]) * s.mK[i];
        s.mSumB += B(p[i]) * s.mK[i];
    }
    return s;
}

// Composition of premultiplied sums (red in bits 24.., green 16.., blue 8..)
// of alpha T over the destination.
inline uint32_t ComposeSample(uint32_t sumR, uint32_t sumG, uint32_t sumB, uint32_t t, uint32_t d)
{
    if (t >= 251)
        return 0xFF000000u | (((sumR & 0xFF000000u) | (sumG & 0xFF0000u) | (sumB & 0xFF00u)) >> 8);
    uint32_t da = Alpha(d), k = 256 - t;
    uint32_t a1 = 256 - ((256 - da) * k) / 256;
    uint32_t r = (((sumR & 0xFF000000u) + ((((R(d) * da) >> 8) & 0xFF0000u) * k)) / a1) & 0xFF0000u;
    uint32_t g = (((sumG & 0xFF0000u) + ((((G(d) * da) >> 8) & 0xFF00u) * k)) / a1) & 0xFF00u;
    uint32_t b = (((sumB & 0xFF00u) + ((Blue(d) * da) / 256) * k) / a1) & 0xFFu;
    return ((a1 - 1) << 24) | r | g | b;
}

struct NormalWhite {
    uint32_t Apply(const Sample& s, uint32_t d) const
    {
        return s.mT == 0 ? d : ComposeSample(s.mSumR, s.mSumG, s.mSumB, s.mT, d);
    }
};

struct NormalTinted {
    uint32_t mA, mR, mG, mB;
    uint32_t Apply(Sample s, uint32_t d) const
    {
        // Re-weight by the colour's alpha, then tint the sums.
        s.mT = s.mSumR = s.mSumG = s.mSumB = 0;
        for (int i = 0; i < 4; ++i) {
            uint32_t k = (mA * s.mK[i]) >> 8;
            s.mT += k;
            s.mSumR += R(s.mP[i]) * k;
            s.mSumG += G(s.mP[i]) * k;
            s.mSumB += B(s.mP[i]) * k;
        }
        if (s.mT == 0)
            return d;
        return ComposeSample(((s.mSumR >> 8) * (mR + 1)) & 0xFF000000u,
                             (((s.mSumG & 0xFF0000u) * (mG + 1)) & 0xFF000000u) >> 8,
                             (((s.mSumB & 0xFF00u) * (mB + 1)) & 0xFF0000u) >> 8, s.mT, d);
    }
};

struct AdditiveWhite {
    const uint8_t* mClamp;
    uint32_t Apply(const Sample& s, uint32_t d) const
    {
        if (s.mT == 0)
            return d;
        return (d & 0xFF000000u) | (Clamp(mClamp, int(Red(d) + (s.mSumR >> 24))) << 16) |
               (Clamp(mClamp, int(Green(d) + (s.mSumG >> 16))) << 8) | Clamp(mClamp, int(Blue(d) + (s.mSumB >> 8)));
    }
};

struct AdditiveTinted {
    const uint8_t* mClamp;
    int mFR, mFG, mFB;
    uint32_t Apply(const Sample& s, uint32_t d) const
    {
        if (s.mT == 0)
            return d;
        int r = static_cast<int>(((s.mSumR >> 24) * static_cast<uint32_t>(mFR)) >> 8);
        int g = static_cast<int>((static_cast<uint64_t>(s.mSumG) * static_cast<uint32_t>(mFG)) >> 24);
        int b = static_cast<int>((static_cast<uint64_t>(s.mSumB) * static_cast<uint32_t>(mFB)) >> 16);
        return (d & 0xFF000000u) | (Clamp(mClamp, int(Red(d)) + r) << 16) | (Clamp(mClamp, int(Green(d)) + g) << 8) |
               Clamp(mClamp, int(Blue(d)) + b);
    }
};

// The column range [first, last] of one destination row whose samples stay
// inside the source rect (the sample reads one pixel right and one below).
bool NarrowColumns(int64_t u, int64_t v, int64_t du, int64_t dv, int64_t w, int64_t h, int64_t& first,
                   int64_t& last)
{
    if (du < 0) {
        if (u < 0)
            return false;
        int64_t f = (65536 * w - u - 0x27FFF) / du;
        if (f >= 0)
            first = std::max(first, f);
        last = std::min(last, (0x7FFF - u) / du);
    } else if (du > 0) {
        if ((u >> 16) >= w - 1)
            return false;
        int64_t f = (65536 - u) / du;
        if (f > 0)
            first = std::max(first, f);
        last = std::min(last, (65536 * w - u - 0x17FFF) / du);
    } else if (!(u >= 0 && u < 65536 * (w - 1))) {
        return false;
    }
    if (dv < 0) {
        if (v < 0)
            return false;
        first = std::max(first, (65536 * h - v - 0x27FFF) / dv);
        last = std::min(last, -(v / dv));
    } else if (dv > 0) {
        if ((v >> 16) >= h - 1)
            return false;
        first = std::max(first, (65536 - v) / dv);
        last = std::min(last, (65536 * h - v - 0x17FFF) / dv);
    } else if (!(v >= 0 && v < 65536 * (h - 1))) {
        return false;
    }
    // The sample at either end must lie in [0, size - 2]; the positions are
    // linear along the row, so both ends inside means every column is inside.
    auto inside = [&](int64_t i) {
        int64_t uu = u + i * du, vv = v + i * dv;
        return uu >= 0 && vv >= 0 && (uu >> 16) <= w - 2 && (vv >> 16) <= h - 2;
    };
    while (first <= last && !inside(first))
        ++first;
    while (last >= first && !inside(last))
        --last;
    return first <= last;
}

template <typename Fetch, typename Path>
void RotateRows(uint32_t* dest, int destPitch, Fetch fetch, size_t srcBase, int srcPitch, int srcW, int srcH,
                const DoubleRect& box, double x, double y, double cx, double cy, double c, double s,
                const Path& path)
{
    int x0 = static_cast<int>(box.mX), y0 = static_cast<int>(box.mY);
    int64_t lastColumn = static_cast<int64_t>(box.mWidth - 1.0);
    int64_t du = static_cast<int32_t>(c * 65536), dv = static_cast<int32_t>(s * 65536);
    for (int i = 0; i < box.mHeight; ++i) {
        int row = y0 + i;
        int64_t u = static_cast<int64_t>(65536 * (cx + c * (x0 - cx - x) - s * (row - cy - y)));
        int64_t v = static_cast<int64_t>(65536 * (cy + s * (x0 - cx - x) + c * (row - cy - y)));
        int64_t first = 0, last = lastColumn;
        if (!NarrowColumns(u, v, du, dv, srcW, srcH, first, last))
            continue;
        u += first * du;
        v += first * dv;
        uint32_t* d = dest + static_cast<size_t>(row) * destPitch + x0;
        for (int64_t col = first; col <= last; ++col) {
            Sample sample = BilinearSample(fetch, srcBase, srcPitch, static_cast<int32_t>(u), static_cast<int32_t>(v));
            d[col] = path.Apply(sample, d[col]);
            u += du;
            v += dv;
        }
    }
}

} // namespace

void MemoryImage::BlitAtFloat(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
                              const Color& color, int drawMode)
{
    BlitRotated(image, x, y, srcRect, clipRect, color, drawMode, 0.0, 0.0f, 0.0f);
}

void MemoryImage::BlitRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
                              const Color& color, int drawMode, double angle, float rotCenterX, float rotCenterY)
{
    image->mDrawn = true;
    MemoryImage* src = dynamic_cast<MemoryImage*>(image);
    uint32_t* dest = GetBits();
    // The source rect is read only inside the source image.
    Rect srcPart = src ? srcRect.Intersection(Rect(0, 0, src->mWidth, src->mHeight)) : Rect();
    if (src && srcPart.mWidth >= 2 && srcPart.mHeight >= 2) {
        // Keep the source rect's own origin: a part cut away on the left or top moves the picture.
        double px = x + (srcPart.mX - srcRect.mX), py = y + (srcPart.mY - srcRect.mY);
        double cx = rotCenterX - (srcPart.mX - srcRect.mX), cy = rotCenterY - (srcPart.mY - srcRect.mY);
        double c = std::cos(angle), s = std::sin(angle);
        double w = srcPart.mWidth, h = srcPart.mHeight;
        double minX = 10000000, minY = 10000000, maxX = -10000000, maxY = -10000000;
        const double corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        for (const auto& corner : corners) {
            float fx = static_cast<float>(cx + (corner[0] - cx) * c + (corner[1] - cy) * s + px);
            float fy = static_cast<float>(cy + (corner[1] - cy) * c - (corner[0] - cx) * s + py);
            minX = std::min<double>(minX, fx);
            maxX = std::max<double>(maxX, fx);
            minY = std::min<double>(minY, fy);
            maxY = std::max<double>(maxY, fy);
        }
        Rect clip = clipRect.Intersection(Rect(0, 0, mWidth, mHeight));
        DoubleRect box = DoubleRect(minX, minY, maxX - minX, maxY - minY).Intersection(DoubleRect(clip));
        if (box.mWidth > 0 && box.mHeight > 0) {
            size_t base = static_cast<size_t>(srcPart.mY) * src->mWidth + srcPart.mX;
            WithSourceFetch(*src, [&](auto fetch) {
                auto rows = [&](const auto& path) {
                    RotateRows(dest, mWidth, fetch, base, src->mWidth, srcPart.mWidth, srcPart.mHeight, box, px, py,
                               cx, cy, c, s, path);
                };
                const uint8_t* clamp = AppSeam::GetClampTable(mApp);
                bool white = color == Color::White;
                if (drawMode == DRAWMODE_NORMAL) {
                    if (white)
                        rows(NormalWhite{});
                    else
                        rows(NormalTinted{static_cast<uint32_t>(color.mAlpha), static_cast<uint32_t>(color.mRed),
                                          static_cast<uint32_t>(color.mGreen), static_cast<uint32_t>(color.mBlue)});
                } else if (white) {
                    rows(AdditiveWhite{clamp});
                } else {
                    rows(AdditiveTinted{clamp, color.mRed * color.mAlpha / 255, color.mGreen * color.mAlpha / 255,
                                        color.mBlue * color.mAlpha / 255});
                }
            });
        }
    }
    OnBitsChanged();
}

} // namespace Engine
