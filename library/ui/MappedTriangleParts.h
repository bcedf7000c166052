#pragma once
// The pieces both mapped-triangle drawings share: the walks over the pixels of a triangle and of
// a preimage, each asking its caller for the areas.
#include "engine/graphics/MemoryImage.h"
#include "library/ui/MappedTriangle.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tovak {
namespace ui {
namespace mapped {

// The AVX2 build of the shipped drawing, null where the build has none.
MappedTriangleForm Avx2Form();

// Points closer than this (squared distance, about 1e-8) are one point.
inline float NearDuplicate()
{
    uint32_t bits = 0x322BCC76u;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The side of a line a point lies on, from its signed distance: 1 above, 0 on it, -1 below it or
// not a number. Taken without a branch: the clipping asks it for every point.
inline int Side(float d) { return static_cast<int>(d > 0.0f) - static_cast<int>(!(d >= 0.0f)); }

// The loop bounds over pixels touched by a box: first at floor(min) when positive
// else 0, end at ceil(max) held to the image size.
inline void PixelRange(float minV, float maxV, int size, int& first, int& end)
{
    float limit = static_cast<float>(size);
    first = minV > 0.0f ? (minV < limit ? static_cast<int>(std::floor(minV)) : size) : 0;
    float top = std::ceil(maxV);
    if (!(top > static_cast<float>(first)))
        end = first; // also for a value that is not a number
    else
        end = top >= limit ? size : static_cast<int>(top);
}

// The source's area-weighted average over the quad (source pixels), `total` being the quad's own
// area and area_at(px, py) the part of it inside the source pixel (px, py); outside the source
// counts as transparent black. False when the quad has no area.
template <class AreaAt>
bool AverageOver(Engine::MemoryImage& source, const Point2 quad[4], float total, AreaAt area_at, ColorSum& out)
{
    if (!(total > 0.0f) || !std::isfinite(total))
        return false;
    float minX = quad[0].x, maxX = quad[0].x, minY = quad[0].y, maxY = quad[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::fmin(minX, quad[i].x);
        maxX = std::fmax(maxX, quad[i].x);
        minY = std::fmin(minY, quad[i].y);
        maxY = std::fmax(maxY, quad[i].y);
    }
    int x0, x1, y0, y1;
    PixelRange(minX, maxX, source.GetWidth(), x0, x1);
    PixelRange(minY, maxY, source.GetHeight(), y0, y1);
    const uint32_t* bits = source.GetBits();
    ColorSum sum;
    float px = static_cast<float>(x0);
    for (int x = x0; x < x1; ++x, px += 1.0f) {
        float py = static_cast<float>(y0);
        for (int y = y0; y < y1; ++y, py += 1.0f) {
            float area = area_at(px, py);
            uint32_t t = bits[static_cast<size_t>(source.GetWidth()) * static_cast<size_t>(y) + static_cast<size_t>(x)];
            sum.r += static_cast<float>((t >> 16) & 0xFF) * area;
            sum.g += static_cast<float>((t >> 8) & 0xFF) * area;
            sum.b += static_cast<float>(t & 0xFF) * area;
            sum.a += static_cast<float>(t >> 24) * area;
        }
    }
    float scale = 1.0f / total;
    out.r = sum.r * scale;
    out.g = sum.g * scale;
    out.b = sum.b * scale;
    out.a = sum.a * scale;
    return std::isfinite(out.r) && std::isfinite(out.g) && std::isfinite(out.b) && std::isfinite(out.a);
}

// Adds the triangle a, b, c of the source into the destination: coverage_at(px, py) gives the
// part of the destination pixel (px, py) the triangle covers, average(quad, out) the source's
// average over a pixel's preimage (false when it has none).
template <class CoverageAt, class Average>
void AddTriangle(Engine::MemoryImage& destination, Engine::MemoryImage& source, const MappedVertex& a,
    const MappedVertex& b, const MappedVertex& c, CoverageAt coverage_at, Average average)
{
    TriangleTexMap texMap(a, b, c);
    if (!texMap.valid())
        return; // no area: nothing to add
    float minX = std::fmin(a.x, std::fmin(b.x, c.x)), maxX = std::fmax(a.x, std::fmax(b.x, c.x));
    float minY = std::fmin(a.y, std::fmin(b.y, c.y)), maxY = std::fmax(a.y, std::fmax(b.y, c.y));
    int x0, x1, y0, y1;
    PixelRange(minX, maxX, destination.GetWidth(), x0, x1);
    PixelRange(minY, maxY, destination.GetHeight(), y0, y1);
    if (x0 >= x1 || y0 >= y1)
        return;

    uint32_t* dest = destination.GetBits();
    source.GetBits();
    const float sourceW = static_cast<float>(source.GetWidth()), sourceH = static_cast<float>(source.GetHeight());
    float px = static_cast<float>(x0);
    for (int x = x0; x < x1; ++x, px += 1.0f) {
        float py = static_cast<float>(y0);
        for (int y = y0; y < y1; ++y, py += 1.0f) {
            float coverage = coverage_at(px, py);
            if (!(coverage > 0.0f))
                continue;
            const Point2 corners[4] = {{px, py}, {px + 1.0f, py}, {px + 1.0f, py + 1.0f}, {px, py + 1.0f}};
            Point2 quad[4];
            for (int i = 0; i < 4; ++i) {
                float u, v;
                texMap.map(corners[i], u, v);
                quad[i] = Point2{u * sourceW, v * sourceH};
            }
            ColorSum avg;
            if (!average(quad, avg))
                continue; // a preimage without area keeps what the pixel holds
            uint32_t& d
                = dest[static_cast<size_t>(destination.GetWidth()) * static_cast<size_t>(y) + static_cast<size_t>(x)];
            auto add = [coverage](float average_value, uint32_t current) {
                float value = average_value * coverage + static_cast<float>(current);
                if (value > 255.0f)
                    value = 255.0f;
                return static_cast<uint32_t>(value);
            };
            uint32_t alpha = add(avg.a, d >> 24), red = add(avg.r, (d >> 16) & 0xFF);
            uint32_t green = add(avg.g, (d >> 8) & 0xFF), blue = add(avg.b, d & 0xFF);
            d = (alpha << 24) | (red << 16) | (green << 8) | blue;
        }
    }
}

} // namespace mapped
} // namespace ui
} // namespace tovak
