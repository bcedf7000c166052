#include "Core/Contour.h"

#include "Core/ContourCanvas.h"
#include "engine/graphics/MemoryImage.h"
#include "library/ProfileTimeMeasure.h"

#include <algorithm>
#include <cmath>

namespace tovak::brakken::core {

// Only opaque pixels near a clear pixel or the source's edge can reach the band: a pixel whose
// whole (2w + 1) x (2w + 1) box lies inside the source and is opaque offers nothing. A table of
// opaque counts summed over every top-left rectangle finds those pixels at one look each.
boost::shared_ptr<Engine::MemoryImage> create_contour(
    Engine::MemoryImage& source, float threshold, const Engine::Color& color, int width)
{
    ProfileTimeMeasure measure("create_contour()");
    contour::Canvas canvas(source, threshold, width);
    const int w = canvas.m_band;
    const int W = canvas.m_width, H = canvas.m_height;
    if (w == 0 || W <= 0 || H <= 0)
        return canvas.paint(color);

    std::vector<uint8_t> opaque(static_cast<size_t>(W) * H);
    for (size_t i = 0; i < opaque.size(); ++i)
        opaque[i] = canvas.opaque(canvas.m_pixels[i]) ? 1 : 0;

    // sums[(x) + (W + 1) * (y)]: the opaque pixels of the rectangle [0, x) x [0, y).
    const int pitch = W + 1;
    std::vector<int32_t> sums(static_cast<size_t>(pitch) * (H + 1), 0);
    for (int y = 0; y < H; ++y) {
        int32_t row = 0;
        for (int x = 0; x < W; ++x) {
            row += opaque[x + W * y];
            sums[(x + 1) + pitch * (y + 1)] = sums[(x + 1) + pitch * y] + row;
        }
    }
    const int32_t full_box = (2 * w + 1) * (2 * w + 1);
    auto box_opaque = [&](int x, int y) {
        if (x - w < 0 || y - w < 0 || x + w >= W || y + w >= H)
            return false;
        const int x0 = x - w, y0 = y - w, x1 = x + w + 1, y1 = y + w + 1;
        return sums[x1 + pitch * y1] - sums[x0 + pitch * y1] - sums[x1 + pitch * y0] + sums[x0 + pitch * y0]
            == full_box;
    };

    // The columns of each row of the box that lie within the band's radius.
    std::vector<int> reach(2 * w + 1);
    for (int dy = -w; dy <= w; ++dy) {
        int r = static_cast<int>(std::sqrt(static_cast<double>(w * w - dy * dy)));
        while ((r + 1) * (r + 1) + dy * dy <= w * w)
            ++r;
        while (r * r + dy * dy > w * w)
            --r;
        reach[dy + w] = r;
    }

    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (!opaque[x + W * y] || box_opaque(x, y))
                continue;
            for (int dy = -w; dy <= w; ++dy) {
                const int ny = y + dy;
                const int r = reach[dy + w];
                for (int dx = -r; dx <= r; ++dx) {
                    const int nx = x + dx;
                    const bool inside = nx >= 0 && ny >= 0 && nx < W && ny < H;
                    if (inside && opaque[nx + W * ny])
                        continue;
                    canvas.offer(nx, ny, dx * dx + dy * dy);
                }
            }
        }
    }
    return canvas.paint(color);
}

} // namespace tovak::brakken::core
