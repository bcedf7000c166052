#pragma once
// Plain records, flags and result codes of the DirectDraw-shaped display layer. The flag values
// are this layer's own; the result codes carry the numeric values that DirectDraw programs show
// in their messages, so that error names stay meaningful.
#include "platform/WindowHandle.h"

#include <cstdint>
#include <string>

namespace platform::dd {

using Result = int32_t;

constexpr Result MakeResult(uint32_t code) { return static_cast<Result>(0x88760000u + code); }
constexpr bool Failed(Result r) { return r < 0; }
constexpr bool Succeeded(Result r) { return r >= 0; }

constexpr Result DD_OK = 0;
constexpr Result DDERR_UNSUPPORTED = static_cast<Result>(0x80004001u);
constexpr Result DDERR_NOINTERFACE = static_cast<Result>(0x80004002u);
constexpr Result DDERR_GENERIC = static_cast<Result>(0x80004005u);
constexpr Result DDERR_OUTOFMEMORY = static_cast<Result>(0x8007000Eu);
constexpr Result DDERR_NOTINITIALIZED = static_cast<Result>(0x800401F0u);
constexpr Result DDERR_INVALIDPARAMS = static_cast<Result>(0x80070057u);
constexpr Result DDERR_INVALIDCAPS = MakeResult(100);
constexpr Result DDERR_INVALIDMODE = MakeResult(120);
constexpr Result DDERR_INVALIDOBJECT = MakeResult(130);
constexpr Result DDERR_INVALIDPIXELFORMAT = MakeResult(145);
constexpr Result DDERR_INVALIDRECT = MakeResult(150);
constexpr Result DDERR_NOEXCLUSIVEMODE = MakeResult(225);
constexpr Result DDERR_NOTFOUND = MakeResult(255);
constexpr Result DDERR_OUTOFVIDEOMEMORY = MakeResult(380);
constexpr Result DDERR_COLORKEYNOTSET = MakeResult(400);
constexpr Result DDERR_SURFACEBUSY = MakeResult(430);
constexpr Result DDERR_CANTLOCKSURFACE = MakeResult(435);
constexpr Result DDERR_SURFACELOST = MakeResult(450);
constexpr Result DDERR_SURFACENOTATTACHED = MakeResult(460);
constexpr Result DDERR_VERTICALBLANKINPROGRESS = MakeResult(537);
constexpr Result DDERR_WASSTILLDRAWING = MakeResult(540);
constexpr Result DDERR_PRIMARYSURFACEALREADYEXISTS = MakeResult(564);
constexpr Result DDERR_NOTFLIPPABLE = MakeResult(582);
constexpr Result DDERR_NOTLOCKED = MakeResult(584);
constexpr Result DDERR_NOTPALETTIZED = MakeResult(589);
constexpr Result DDERR_UNSUPPORTEDMODE = MakeResult(590);

// Which members of a surface description are valid (dwFlags).
constexpr uint32_t DDSD_CAPS = 0x1;
constexpr uint32_t DDSD_HEIGHT = 0x2;
constexpr uint32_t DDSD_WIDTH = 0x4;
constexpr uint32_t DDSD_PITCH = 0x8;
constexpr uint32_t DDSD_BACKBUFFERCOUNT = 0x20;
constexpr uint32_t DDSD_CKSRCBLT = 0x10000;
constexpr uint32_t DDSD_PIXELFORMAT = 0x1000;
constexpr uint32_t DDSD_LPSURFACE = 0x800;

// Surface capabilities (ddsCaps.dwCaps).
constexpr uint32_t DDSCAPS_BACKBUFFER = 0x4;
constexpr uint32_t DDSCAPS_COMPLEX = 0x8;
constexpr uint32_t DDSCAPS_FLIP = 0x10;
constexpr uint32_t DDSCAPS_FRONTBUFFER = 0x20;
constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr uint32_t DDSCAPS_TEXTURE = 0x1000;
constexpr uint32_t DDSCAPS_3DDEVICE = 0x2000;
constexpr uint32_t DDSCAPS_VIDEOMEMORY = 0x4000;
constexpr uint32_t DDSCAPS_LOCALVIDMEM = 0x10000000;
// ddsCaps.dwCaps2 (extended descriptions only).
constexpr uint32_t DDSCAPS2_TEXTUREMANAGE = 0x10;

// Pixel format flags.
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_PALETTEINDEXED8 = 0x20;
constexpr uint32_t DDPF_RGB = 0x40;

// Lock, blit, flip, colour key, co-operation, vertical blank and palette flags.
constexpr uint32_t DDLOCK_WAIT = 0x1;
constexpr uint32_t DDLOCK_READONLY = 0x10;
constexpr uint32_t DDLOCK_WRITEONLY = 0x20;
constexpr uint32_t DDBLT_COLORFILL = 0x400;
constexpr uint32_t DDBLT_DDFX = 0x800;
constexpr uint32_t DDBLT_KEYSRC = 0x8000;
constexpr uint32_t DDBLT_WAIT = 0x1000000;
constexpr uint32_t DDBLTFX_ARITHSTRETCHY = 0x1;
constexpr uint32_t DDFLIP_WAIT = 0x1;
constexpr uint32_t DDCKEY_SRCBLT = 0x8;
constexpr uint32_t DDSCL_FULLSCREEN = 0x1;
constexpr uint32_t DDSCL_ALLOWREBOOT = 0x2;
constexpr uint32_t DDSCL_NORMAL = 0x8;
constexpr uint32_t DDSCL_EXCLUSIVE = 0x10;
constexpr uint32_t DDWAITVB_BLOCKBEGIN = 0x1;
constexpr uint32_t DDPCAPS_8BIT = 0x4;
constexpr uint32_t DDPCAPS_ALLOW256 = 0x40;
constexpr uint32_t DDPCAPS_ALPHA = 0x400;

// A rectangle by its edges; right and bottom are exclusive.
struct DDRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const DDRect&) const = default;
};

struct ColorKey {
    uint32_t dwColorSpaceLowValue = 0;
    uint32_t dwColorSpaceHighValue = 0;
};

struct PixelFormat {
    uint32_t dwFlags = 0;
    uint32_t dwRGBBitCount = 0;
    uint32_t dwRBitMask = 0;
    uint32_t dwGBitMask = 0;
    uint32_t dwBBitMask = 0;
    uint32_t dwRGBAlphaBitMask = 0;
    bool operator==(const PixelFormat&) const = default;
};

// The layouts this layer can make. 24- and 8-bit exist only so that callers meet their refusals.
enum class Layout { XRGB8888, XBGR8888, RGB565, XRGB1555, RGB888, P8 };
PixelFormat MakePixelFormat(Layout layout);
int BytesPerPixel(const PixelFormat& format);

struct SurfaceCaps {
    uint32_t dwCaps = 0;
};
struct SurfaceCaps2 {
    uint32_t dwCaps = 0;
    uint32_t dwCaps2 = 0;
    uint32_t dwCaps3 = 0;
    uint32_t dwCaps4 = 0;
};

// The members both surface descriptions share; they differ only in their caps record.
template <class Caps>
struct SurfaceDescFields {
    uint32_t dwSize = 0;
    uint32_t dwFlags = 0;
    uint32_t dwHeight = 0;
    uint32_t dwWidth = 0;
    int32_t lPitch = 0;
    uint32_t dwBackBufferCount = 0;
    uint32_t dwMipMapCount = 0;
    uint32_t dwAlphaBitDepth = 0;
    uint32_t dwReserved = 0;
    void* lpSurface = nullptr;
    ColorKey ddckCKDestOverlay;
    ColorKey ddckCKDestBlt;
    ColorKey ddckCKSrcOverlay;
    ColorKey ddckCKSrcBlt;
    PixelFormat ddpfPixelFormat;
    Caps ddsCaps;
};

// The short surface description.
struct SurfaceDesc : SurfaceDescFields<SurfaceCaps> { };

// The extended surface description (seventh interface).
struct SurfaceDesc2 : SurfaceDescFields<SurfaceCaps2> {
    uint32_t dwTextureStage = 0;
};

struct BltFx {
    uint32_t dwSize = 0;
    uint32_t dwDDFX = 0;
    uint32_t dwFillColor = 0;
};

struct PaletteEntry {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0; // the alpha of the entry on palettes made with DDPCAPS_ALPHA
};

struct Guid {
    uint8_t bytes[16] = {};
    bool operator==(const Guid&) const = default;
};

// Who the display adapter is (what the hardware test reads).
struct DeviceIdentifier {
    std::string szDriver;
    std::string szDescription;
    uint32_t dwVendorId = 0;
    uint32_t dwDeviceId = 0;
    Guid guidDeviceIdentifier;
    int driverYear = 0; // the year of the driver file; 0 when unknown
};

// Interfaces a DirectDraw object can be asked for.
enum class InterfaceId { DirectDraw, DirectDraw7, Direct3D7, Surface7 };

// The window a display is bound to; the layer only stores it.
using platform::WindowHandle;

} // namespace platform::dd
