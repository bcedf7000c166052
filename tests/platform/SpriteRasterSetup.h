#pragma once
// The state the device rasterises the game's sprites with: linear sampling, clamped, added or
// blended under the source's alpha, no culling.
#include "platform/Direct3DRaster.h"

namespace platform::dd {

// Of `texture` (none yet when null); `destBlend` weighs what is there: D3DBLEND_ONE adds (the
// sparkles), D3DBLEND_INVSRCALPHA blends.
inline RasterSetup SpriteSetup(const RasterTexture* texture, uint32_t destBlend)
{
    RasterSetup s;
    s.state.cullMode = D3DCULL_NONE;
    s.state.magFilter = s.state.minFilter = D3DTFG_LINEAR;
    s.state.addressU = s.state.addressV = D3DTADDRESS_CLAMP;
    s.state.alphaBlend = true;
    s.state.srcBlend = D3DBLEND_SRCALPHA;
    s.state.destBlend = destBlend;
    s.texture = texture;
    return s;
}

} // namespace platform::dd
