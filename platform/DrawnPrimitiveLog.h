#pragma once
// The primitives the software device draws where a scene changed above the kept pixels of its
// still bottom, other than its lists of sprites (whose additions SpriteAdditionLog tells), as it
// draws them, for a benchmark that weighs a frame against the pixel work it needs: what lies
// below them is what a still copy of the bottom gives.
#include "platform/Direct3DRaster.h"

#include <cstdint>
#include <vector>

namespace platform::dd {

// Lists of six vertices or more: the device adds their sprites by their texel grid.
inline bool IsSpriteList(PrimitiveType type, uint32_t count)
{
    return type == PrimitiveType::TriangleList && count >= 6;
}

// One primitive as the device drew it: onto a target of `format`, within `clip`, with the texels
// described in `texture` (when `textured`), writing no pixel outside `bounds`.
struct DrawnPrimitive {
    PixelFormat format;
    DeviceState state;
    Device3DConfig faults;
    RasterClip clip;
    RasterTexture texture;
    bool textured = false;
    PrimitiveType type = PrimitiveType::TriangleList;
    RasterClip bounds;
    std::vector<TLVertex> vertices;
};

// While `log` is set (not null), each such primitive is also appended to it; null stops that.
void LogDrawnPrimitives(std::vector<DrawnPrimitive>* log);
std::vector<DrawnPrimitive>* DrawnPrimitivesLog();

} // namespace platform::dd
