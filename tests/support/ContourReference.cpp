/*
 * Offers the canvas the squared distance from each opaque pixel to the non-opaque points within
 * the band, then has it painted. Painting comes last because it needs the distances from all
 * pixels.
 */
#include "ContourReference.h"

#include "Core/ContourCanvas.h"
#include "engine/graphics/MemoryImage.h"

namespace tovak::brakken::core {

boost::shared_ptr<Engine::MemoryImage> create_contour_reference(
    Engine::MemoryImage& source, float threshold, const Engine::Color& color, int width)
{
    contour::Canvas canvas(source, threshold, width);
    const int w = canvas.m_band;
    const int W = canvas.m_width, H = canvas.m_height;
    if (!canvas.m_distances)
        return canvas.paint(color);
    for (int x = 0; x < W; ++x) {
        for (int y = 0; y < H; ++y) {
            if (!canvas.opaque(canvas.m_pixels[x + W * y]))
                continue;
            for (int nx = x - w; nx <= x + w; ++nx) {
                for (int ny = y - w; ny <= y + w; ++ny) {
                    // Points beyond the edge are still offered, but their pixel must not be read.
                    const bool outside = nx < 0 || ny < 0 || nx >= W || ny >= H;
                    if (!outside && canvas.opaque(canvas.m_pixels[nx + W * ny]))
                        continue;
                    const int d2 = (nx - x) * (nx - x) + (ny - y) * (ny - y);
                    // Keeps a disc, not a square: with w = 2, offset (1, 1) gives 2 and counts,
                    // (2, 1) gives 5 and does not.
                    if (d2 <= w * w)
                        canvas.offer(nx, ny, static_cast<uint32_t>(d2));
                }
            }
        }
    }
    return canvas.paint(color);
}

} // namespace tovak::brakken::core
