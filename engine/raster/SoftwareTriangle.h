#pragma once

#include <cstdint>

namespace Engine {

class Color;
class MemoryImage;
class Rect;
struct TexturedVertex;

// Draws the count - 2 triangles of a strip of vertices into 32-bit or 16-bit pixel
// memory, each clipped to clipRect (right and bottom edges at x + width - 1 and
// y + height - 1). texture may be null (untextured). pixelFormat: 0x8888 ARGB,
// 0x888 RGB, 0x565 or 0x555; any other value is treated as 0x8888. drawMode is
// accepted and not used. Fewer than three vertices draw nothing.
void SoftwareDrawTriangleStrip(const TexturedVertex* vertices, int vertexCount, MemoryImage* texture,
                               const Color& color, int drawMode, const Rect& clipRect, void* destBits,
                               uint32_t destPitch, int pixelFormat, bool blend, bool vertexColors);

} // namespace Engine
