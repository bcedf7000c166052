#pragma once
// Plain records, state numbers and flags of the Direct3D 7-shaped device of the display layer.
// The state numbers are the ones Direct3D 7 programs pass, so that call logs read as theirs.
#include "platform/DirectDrawTypes.h"

#include <cstdint>
#include <string>

namespace platform::dd {

constexpr Result D3DERR_INVALIDPRIMITIVETYPE = MakeResult(736);
constexpr Result D3DERR_INVALIDVERTEXTYPE = MakeResult(737);
constexpr Result D3DERR_SCENE_IN_SCENE = MakeResult(900);
constexpr Result D3DERR_SCENE_NOT_IN_SCENE = MakeResult(901);

// A transformed-and-lit vertex: screen position, reciprocal w, diffuse and specular colours and
// one pair of texture coordinates; 32 bytes.
struct TLVertex {
    float sx = 0;
    float sy = 0;
    float sz = 0;
    float rhw = 1;
    uint32_t color = 0; // 0xAARRGGBB
    uint32_t specular = 0;
    float tu = 0;
    float tv = 0;
};
static_assert(sizeof(TLVertex) == 32);

// The vertex format code of TLVertex (position with rhw, diffuse, specular, one texture).
constexpr uint32_t D3DFVF_TLVERTEX = 0x1C4;

enum class PrimitiveType : uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

enum class RenderState : uint32_t {
    ZEnable = 7,
    ZWriteEnable = 14,
    SrcBlend = 19,
    DestBlend = 20,
    CullMode = 22,
    ZFunc = 23,
    DitherEnable = 26,
    AlphaBlendEnable = 27,
    SpecularEnable = 29,
    Lighting = 137,
};

constexpr uint32_t D3DBLEND_ZERO = 1;
constexpr uint32_t D3DBLEND_ONE = 2;
constexpr uint32_t D3DBLEND_SRCCOLOR = 3;
constexpr uint32_t D3DBLEND_INVSRCCOLOR = 4;
constexpr uint32_t D3DBLEND_SRCALPHA = 5;
constexpr uint32_t D3DBLEND_INVSRCALPHA = 6;
constexpr uint32_t D3DCULL_NONE = 1;
constexpr uint32_t D3DCULL_CW = 2;
constexpr uint32_t D3DCULL_CCW = 3;
constexpr uint32_t D3DCMP_LESSEQUAL = 4;

enum class TextureStageState : uint32_t {
    ColorOp = 1,
    AlphaOp = 4,
    AddressU = 13,
    AddressV = 14,
    MagFilter = 16,
    MinFilter = 17,
    MipFilter = 18,
};

constexpr uint32_t D3DTOP_DISABLE = 1;
constexpr uint32_t D3DTOP_SELECTARG1 = 2;
constexpr uint32_t D3DTOP_SELECTARG2 = 3;
constexpr uint32_t D3DTOP_MODULATE = 4;
constexpr uint32_t D3DTADDRESS_WRAP = 1;
constexpr uint32_t D3DTADDRESS_CLAMP = 3;
// Minification and magnification filters; the mip filter's own numbers follow.
constexpr uint32_t D3DTFG_POINT = 1;
constexpr uint32_t D3DTFG_LINEAR = 2;
constexpr uint32_t D3DTFP_NONE = 1;
constexpr uint32_t D3DTFP_POINT = 2;

constexpr uint32_t D3DCLEAR_TARGET = 0x1;
constexpr uint32_t D3DCLEAR_ZBUFFER = 0x2;
constexpr uint32_t D3DCLEAR_STENCIL = 0x4;

// Triangle texture capabilities: palettes may carry alpha.
constexpr uint32_t D3DPTEXTURECAPS_ALPHAPALETTE = 0x80;

// Enumeration callbacks answer one of these.
constexpr Result D3DENUMRET_CANCEL = 0;
constexpr Result D3DENUMRET_OK = 1;

struct PrimitiveCaps {
    uint32_t dwTextureCaps = 0;
};

// The device description: what the texture code reads of it.
struct DeviceDesc7 {
    uint32_t dwDevCaps = 0;
    PrimitiveCaps dpcLineCaps;
    PrimitiveCaps dpcTriCaps;
    uint32_t dwMinTextureWidth = 0;
    uint32_t dwMinTextureHeight = 0;
    uint32_t dwMaxTextureWidth = 0;
    uint32_t dwMaxTextureHeight = 0;
    uint32_t dwMaxTextureAspectRatio = 0;
};

struct Viewport7 {
    uint32_t dwX = 0;
    uint32_t dwY = 0;
    uint32_t dwWidth = 0;
    uint32_t dwHeight = 0;
    float dvMinZ = 0;
    float dvMaxZ = 1;
};

struct D3DRect {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
};

// The adapter as the Direct3D 8 identifier describes it.
struct AdapterIdentifier8 {
    std::string Driver;
    std::string Description;
    Guid DeviceIdentifier;
};

// The texture formats the device can be configured to offer.
enum TextureFormatBits : uint32_t {
    kTextureFormatA8R8G8B8 = 0x1,
    kTextureFormatA4R4G4B4 = 0x2,
    kTextureFormatR5G6B5 = 0x4,
    kTextureFormatP8 = 0x8,
    kTextureFormatOther = 0x10, // a format none of the callers knows (1-5-5-5 with alpha)
};
PixelFormat TextureFormat(TextureFormatBits format);

// The software device's limits and faults, part of the display configuration.
struct Device3DConfig {
    uint32_t textureFormats = kTextureFormatA8R8G8B8 | kTextureFormatA4R4G4B4 | kTextureFormatR5G6B5 | kTextureFormatP8
        | kTextureFormatOther;
    uint32_t minTextureWidth = 1;
    uint32_t minTextureHeight = 1;
    uint32_t maxTextureWidth = 1024;
    uint32_t maxTextureHeight = 1024;
    uint32_t maxTextureAspect = 8;
    bool paletteAlpha = true;
    bool direct3D8Present = true; // the Direct3D 8 library that identifies the adapter
    // Device faults, each breaking one thing the hardware test checks.
    bool brokenAlphaBlend = false; // source-alpha blending draws the source as it is
    bool brokenAdditiveBlend = false; // one-one blending ignores the destination
    bool brokenAlphaAddBlend = false; // source-alpha-one blending ignores the destination
    bool brokenModulatedAlpha = false; // the alpha operation takes the texture's alpha only
    bool brokenClipEdge = false; // vertices left of or above the target are moved onto its edge
};

} // namespace platform::dd
