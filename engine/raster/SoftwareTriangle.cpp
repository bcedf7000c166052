#include "engine/raster/SoftwareTriangle.h"

namespace Engine {

// Stand-in until the rasteriser lands: draws nothing.
void SoftwareDrawTriangleStrip(const TexturedVertex*, int, MemoryImage*, const Color&, int, const Rect&, void*,
                               uint32_t, int, bool, bool)
{
}

} // namespace Engine
