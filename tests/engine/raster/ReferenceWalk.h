#pragma once

// A plain transcription of the triangle walk with 32-bit edge steps and no limit
// on the spans: the oracle the fillers must match exactly for every triangle whose
// edges are less than 32768 times as wide as they are high.

#include "engine/raster/FixedPoint.h"
#include "engine/raster/TriangleSkeleton.h"

namespace RasterTest {

// Nothing is clipped here: the caller must pass a triangle that lies inside the destination. The
// kernel supplies the pixel type, the context and the shading, its layout the attributes to
// interpolate.
template <class Kernel>
void ReferenceFill(const Engine::SoftwareTriangleVertex* vertices, void* destBits, uint32_t destPitch,
    const Engine::SoftwareTriangleTexture* texture, const Engine::SoftwareTriangleColor* color)
{
    namespace Fixed = Engine::Fixed;
    using Layout = Engine::Raster::LayoutOf<Kernel>;
    using Pixel = typename Kernel::Pixel;
    constexpr int n = Layout::kCount;

    int order[3] = {0, 1, 2};
    if (vertices[order[0]].y > vertices[order[1]].y)
        std::swap(order[0], order[1]);
    if (vertices[order[1]].y > vertices[order[2]].y)
        std::swap(order[1], order[2]);
    if (vertices[order[0]].y > vertices[order[1]].y)
        std::swap(order[0], order[1]);
    const auto& top = vertices[order[0]];
    const auto& mid = vertices[order[1]];
    const auto& bot = vertices[order[2]];
    // A row is covered when top.y <= row < bot.y, so a triangle from 1.0 to 2.0 covers row 1
    // alone. Equal heights leave at the test below, before the reciprocal of zero would be needed.
    const int32_t topRow = Fixed::Ceil(top.y), midRow = Fixed::Ceil(mid.y), botRow = Fixed::Ceil(bot.y);
    if (topRow == botRow)
        return;

    const int64_t r = Fixed::Reciprocal(bot.y - top.y);
    const int32_t xStep = Fixed::StepOver(bot.x - top.x, r);
    const auto pt = Layout::Read(top), pm = Layout::Read(mid), pb = Layout::Read(bot);
    std::array<int32_t, n> rowStep{}, pixelStep{}, longP{};
    for (int k = 0; k < n; ++k)
        rowStep[k] = Fixed::StepOver(Fixed::Sub(pb[k], pt[k]), r);
    // Where the long edge stands at the middle vertex's height. If that is the vertex itself the
    // triangle has no width, and the division by mid.x - xMid further down would be by zero.
    const int32_t xMid = top.x + Fixed::Scaled(xStep, mid.y - top.y);
    if (xMid == mid.x)
        return;
    const bool longLeft = xMid < mid.x;
    // Distance from the top vertex down to the first row: for top.y = 1.25 the row is 2 and this
    // is 0.75.
    const int32_t preY = (topRow << 16) - top.y;
    int32_t longX = top.x + Fixed::Scaled(xStep, preY);
    for (int k = 0; k < n; ++k)
        longP[k] = Fixed::Add(pt[k], Fixed::Scaled(rowStep[k], preY));
    const int64_t q = Fixed::Reciprocal(mid.x - xMid);
    for (int k = 0; k < n; ++k) {
        // The attribute's change from the long edge to the middle vertex, at one height. It is
        // divided by a signed distance, so the step is per pixel to the right whichever side the
        // long edge is on.
        const int64_t diff = int64_t(pm[k]) - (int64_t(pt[k]) + Fixed::Scaled64(rowStep[k], mid.y - top.y));
        pixelStep[k] = int32_t(uint32_t((uint64_t(diff) * uint64_t(q)) >> 32));
    }
    const int32_t pitch = int32_t(destPitch / sizeof(Pixel));
    Pixel* row = static_cast<Pixel*>(destBits) + int64_t(topRow) * pitch;
    const auto context = Kernel::MakeContext(texture, color);

    // Both halves share longX, longP and row, which run on from one call to the next, so the upper
    // half must be walked first.
    auto rows = [&](int32_t count, int32_t& shortX, int32_t shortStep) {
        for (int32_t i = 0; i < count; ++i) {
            const int32_t left = longLeft ? longX : shortX, right = longLeft ? shortX : longX;
            // Both ends round up, which includes the left and excludes the right: 1.25 to 4.0
            // becomes 2 to 4, pixels 2 and 3. A span of zero or less draws nothing.
            const int32_t xs = Fixed::Add(left, 0xFFFF) & ~0xFFFF;
            const int32_t xe = Fixed::Add(right, 0xFFFF) & ~0xFFFF;
            const int32_t span = (xe - xs) >> 16;
            std::array<int32_t, n> p{};
            // Measured from the long edge even when it is on the right, where xs - longX is
            // negative.
            for (int k = 0; k < n; ++k)
                p[k] = Fixed::Add(longP[k], Fixed::Scaled(pixelStep[k], xs - longX));
            if constexpr (Kernel::kBilinear) {
                // Half a texel comes off the span's copy only, so the shift does not pile up from
                // row to row.
                p[Layout::kU] = Fixed::Sub(p[Layout::kU], 0x8000);
                p[Layout::kV] = Fixed::Sub(p[Layout::kV], 0x8000);
            }
            Pixel* pixel = row + (xs >> 16);
            for (int32_t x = 0; x < span; ++x, ++pixel) {
                Kernel::Shade(pixel, p, context);
                for (int k = 0; k < n; ++k)
                    p[k] = Fixed::Add(p[k], pixelStep[k]);
            }
            longX += xStep;
            shortX += shortStep;
            for (int k = 0; k < n; ++k)
                longP[k] = Fixed::Add(longP[k], rowStep[k]);
            row += pitch;
        }
    };
    if (midRow != topRow) {
        const int32_t step = Fixed::StepOver(mid.x - top.x, Fixed::Reciprocal(mid.y - top.y));
        int32_t shortX = top.x + Fixed::Scaled(step, preY);
        rows(midRow - topRow, shortX, step);
    }
    // The lower short edge starts anew from the middle vertex, with its own distance to the first
    // row, while the long edge carries on. Skipping a half without rows also avoids dividing by a
    // height of zero.
    if (botRow != midRow) {
        const int32_t step = Fixed::StepOver(bot.x - mid.x, Fixed::Reciprocal(bot.y - mid.y));
        int32_t shortX = mid.x + Fixed::Scaled(step, (midRow << 16) - mid.y);
        rows(botRow - midRow, shortX, step);
    }
}

} // namespace RasterTest
