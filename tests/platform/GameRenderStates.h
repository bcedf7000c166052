#pragma once
// The render state the game's renderer sets before it draws its pictures: alpha blending over what
// is there, no culling, the texture's alpha times the vertex's, clamped addressing.
#include "platform/Direct3D.h"

namespace platform::dd {

inline void SetGameRenderStates(Device3D* device)
{
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, D3DBLEND_SRCALPHA);
    device->SetRenderState(RenderState::DestBlend, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(RenderState::CullMode, D3DCULL_NONE);
    device->SetTextureStageState(0, TextureStageState::AlphaOp, D3DTOP_MODULATE);
    device->SetTextureStageState(0, TextureStageState::AddressU, D3DTADDRESS_CLAMP);
    device->SetTextureStageState(0, TextureStageState::AddressV, D3DTADDRESS_CLAMP);
}

} // namespace platform::dd
