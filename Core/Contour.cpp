#include "Core/Contour.h"

#include "Core/ContourCanvas.h"
#include "engine/graphics/MemoryImage.h"
#include "library/ProfileTimeMeasure.h"

#include <algorithm>
#include <cmath>

namespace tovak::brakken::core {

// The band pixel p takes its distance from the nearest opaque pixel q. Were every 4-neighbour of q
// opaque and inside the source, the one a step towards p would be nearer: so q lies on an edge,
// beside a clear pixel or the source's border. Only such edge pixels offer distances; the others,
// the bulk of a solid picture, are passed over at one look each, and the result is the same.
boost::shared_ptr<Engine::MemoryImage> create_contour(
    Engine::MemoryImage& source, float threshold, const Engine::Color& color, int width)
{
    ProfileTimeMeasure measure("create_contour()");
    contour::Canvas canvas(source, threshold, width);
    const int w = canvas.m_band;
    const int W = canvas.m_width, H = canvas.m_height;
    if (!canvas.m_distances)
        return canvas.paint(color);

    // A scratch table kept by the thread between calls: fresh memory for each picture costs more
    // than the work itself.
    thread_local std::vector<uint8_t> opaque;
    opaque.resize(static_cast<size_t>(W) * H);
    for (size_t i = 0; i < opaque.size(); ++i)
        opaque[i] = canvas.opaque(canvas.m_pixels[i]) ? 1 : 0;

    auto clear = [&](int x, int y) { return x < 0 || y < 0 || x >= W || y >= H || !opaque[x + W * y]; };
    auto on_edge
        = [&](int x, int y) { return clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1); };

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
            if (!opaque[x + W * y] || !on_edge(x, y))
                continue;
            for (int dy = -w; dy <= w; ++dy) {
                const int ny = y + dy;
                const int r = reach[dy + w];
                for (int dx = -r; dx <= r; ++dx) {
                    const int nx = x + dx;
                    const bool inside = nx >= 0 && ny >= 0 && nx < W && ny < H;
                    if (inside && opaque[nx + W * ny])
                        continue;
                    canvas.offer(nx, ny, static_cast<uint32_t>(dx * dx + dy * dy));
                }
            }
        }
    }
    return canvas.paint(color);
}

} // namespace tovak::brakken::core
