#pragma once

// The geometry shared by the rotated blits of the memory image and the surface image: the
// destination box of the turned source rect, each row's 16.16 source position and the column
// range whose samples stay inside the source, and the bilinear sample of four source pixels.

#include "engine/graphics/PixelBlend.h"
#include "engine/types/Rect.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace Engine {
namespace Rotated {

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
        s.mK[i] = static_cast<uint32_t>((w[i] * PixelBlend::Alpha(p[i])) >> 16);
        s.mT += s.mK[i];
        s.mSumR += PixelBlend::R(p[i]) * s.mK[i];
        s.mSumG += PixelBlend::G(p[i]) * s.mK[i];
        s.mSumB += PixelBlend::B(p[i]) * s.mK[i];
    }
    return s;
}

// The column range [first, last] of one destination row whose samples stay
// inside the source rect (the sample reads one pixel right and one below).
inline bool NarrowColumns(
    int64_t u, int64_t v, int64_t du, int64_t dv, int64_t w, int64_t h, int64_t& first, int64_t& last)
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

// The set-up of one rotated blit: the source part read, the turn, and the destination box.
struct Setup {
    Rect mSrcPart; // the source rect cut to the source image
    double mX = 0, mY = 0, mCx = 0, mCy = 0;
    double mCos = 1, mSin = 0;
    DoubleRect mBox; // destination box, clipped

    // False when nothing is drawn: a source part under 2 x 2, or a box outside the clip.
    bool Compute(const Rect& srcRect, int srcWidth, int srcHeight, float x, float y, double angle, float centerX,
        float centerY, const Rect& clipRect, int destWidth, int destHeight)
    {
        // The source rect is read only inside the source image.
        mSrcPart = srcRect.Intersection(Rect(0, 0, srcWidth, srcHeight));
        if (mSrcPart.mWidth < 2 || mSrcPart.mHeight < 2)
            return false;
        // Keep the source rect's own origin: a part cut away on the left or top moves the picture.
        mX = x + (mSrcPart.mX - srcRect.mX);
        mY = y + (mSrcPart.mY - srcRect.mY);
        mCx = centerX - (mSrcPart.mX - srcRect.mX);
        mCy = centerY - (mSrcPart.mY - srcRect.mY);
        mCos = std::cos(angle);
        mSin = std::sin(angle);
        double w = mSrcPart.mWidth, h = mSrcPart.mHeight;
        double minX = 10000000, minY = 10000000, maxX = -10000000, maxY = -10000000;
        const double corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        for (const auto& corner : corners) {
            float fx = static_cast<float>(mCx + (corner[0] - mCx) * mCos + (corner[1] - mCy) * mSin + mX);
            float fy = static_cast<float>(mCy + (corner[1] - mCy) * mCos - (corner[0] - mCx) * mSin + mY);
            minX = std::min<double>(minX, fx);
            maxX = std::max<double>(maxX, fx);
            minY = std::min<double>(minY, fy);
            maxY = std::max<double>(maxY, fy);
        }
        Rect clip = clipRect.Intersection(Rect(0, 0, destWidth, destHeight));
        mBox = DoubleRect(minX, minY, maxX - minX, maxY - minY).Intersection(DoubleRect(clip));
        return mBox.mWidth > 0 && mBox.mHeight > 0;
    }

    // Calls row(destination row, first column x, u, v, du, dv, count) for each row that has
    // samples: u and v are the 16.16 source position of the row's first drawn column.
    template <typename Row>
    void ForEachRow(Row row) const
    {
        int x0 = static_cast<int>(mBox.mX), y0 = static_cast<int>(mBox.mY);
        int64_t lastColumn = static_cast<int64_t>(mBox.mWidth - 1.0);
        int64_t du = static_cast<int32_t>(mCos * 65536), dv = static_cast<int32_t>(mSin * 65536);
        for (int i = 0; i < mBox.mHeight; ++i) {
            int y = y0 + i;
            int64_t u = static_cast<int64_t>(65536 * (mCx + mCos * (x0 - mCx - mX) - mSin * (y - mCy - mY)));
            int64_t v = static_cast<int64_t>(65536 * (mCy + mSin * (x0 - mCx - mX) + mCos * (y - mCy - mY)));
            int64_t first = 0, last = lastColumn;
            if (!NarrowColumns(u, v, du, dv, mSrcPart.mWidth, mSrcPart.mHeight, first, last))
                continue;
            row(y, static_cast<int>(x0 + first), static_cast<int32_t>(u + first * du),
                static_cast<int32_t>(v + first * dv), static_cast<int32_t>(du), static_cast<int32_t>(dv),
                static_cast<int>(last - first + 1));
        }
    }
};

} // namespace Rotated
} // namespace Engine
