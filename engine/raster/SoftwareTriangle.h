#pragma once

#include "engine/types/Color.h"
#include "engine/types/Rect.h"
#include "engine/types/TextureView.h"
#include "engine/types/TexturedVertex.h"

#include <cstdint>

namespace Engine {

// Pixel-format codes of the destination.
constexpr int kPixelFormatArgb8888 = 0x8888;
constexpr int kPixelFormatRgb888 = 0x888;
constexpr int kPixelFormatRgb565 = 0x565;
constexpr int kPixelFormatRgb555 = 0x555;

// Draws the triangles of a strip (vertices 0 1 2, then 1 3 2, 2 3 4, ...: every
// second triangle is turned around) into pixel memory. Each triangle is clipped to
// clipRect (right and bottom edges at x + width - 1 and y + height - 1), which the
// caller keeps inside the destination; u and v run 0..1 across the texture, which
// may be null for untextured triangles (a texture whose rows are not packed, pitch
// other than width, or that has no pixels draws nothing). The tint applies when it is not opaque
// white, vertex colours when vertexColors is set; textured pixels blend when the
// texture has transparent or translucent pixels or blend is set, and blend also
// smooths (bilinear sampling). drawMode is accepted and not used. Before
// InitSoftwareTriangleFillers has run nothing is drawn. Safe to call from several
// threads at once on different destinations.
void SoftwareDrawTriangleStrip(const TexturedVertex* vertices, int vertexCount, const TextureView* texture,
    const Color& color, int drawMode, const Rect& clipRect, void* destBits, uint32_t destPitch, int pixelFormat,
    bool blend, bool vertexColors);

} // namespace Engine
