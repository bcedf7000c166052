/*
 * Makes the display object and, through it, surfaces, clippers and palettes, and answers mode,
 * timing and adapter queries from the display configuration. Each creator allocates a new
 * DeviceCore, while QueryInterface wraps the existing one, so objects got from each other share
 * cooperation level, display mode and primary surface. Operations that go through EnterCall return
 * its failure before they change any of that state. Exclusive cooperation has to be set before
 * SetDisplayMode or a flipping primary is accepted, and a primary takes the size and format of the
 * mode in force when it is made.
 */
#include "platform/Clock.h"
#include "platform/DirectDraw.h"
#include "platform/DirectDrawEnvironment.h"
#include "platform/DirectDrawInternal.h"

#include <cstring>

namespace platform::dd {

Result Clipper::SetHWnd(uint32_t, WindowHandle window)
{
    // A failed call leaves the window set before in place.
    if (Result r = EnterCall("SetHWnd"); Failed(r))
        return r;
    mWindow = window;
    return DD_OK;
}

Palette::Palette(uint32_t caps, const PaletteEntry* entries) : mCaps(caps), mStamp(NextStamp())
{
    // All 256 entries are read, so a non-null array has to hold that many; null gives default
    // entries.
    for (int i = 0; i < 256; ++i)
        mEntries[i] = entries ? entries[i] : PaletteEntry();
}

Result Palette::GetEntries(uint32_t, uint32_t base, uint32_t count, PaletteEntry* out) const
{
    // Testing base first keeps 256 - base from wrapping. Base 250 with count 6 passes and count 7
    // does not; base 256 passes only with count 0.
    if (!out || base > 256 || count > 256 - base)
        return DDERR_INVALIDPARAMS;
    std::memcpy(out, mEntries + base, count * sizeof(PaletteEntry));
    return DD_OK;
}

Result Palette::SetEntries(uint32_t, uint32_t base, uint32_t count, const PaletteEntry* entries)
{
    if (!entries || base > 256 || count > 256 - base)
        return DDERR_INVALIDPARAMS;
    // A scene under way that draws with these entries draws with them as they are now.
    FinishDrawingWithPalette(*this);
    std::memcpy(mEntries + base, entries, count * sizeof(PaletteEntry));
    // The stamp is what tells readers that pixels converted through this palette are out of date,
    // so it has to change with every change of the entries.
    mStamp = NextStamp();
    return DD_OK;
}

uint32_t Palette::Argb(uint8_t index) const
{
    const PaletteEntry& e = mEntries[index];
    // peFlags counts as alpha only in a palette made with DDPCAPS_ALPHA; otherwise red 0x12, green
    // 0x34, blue 0x56 gives 0xFF123456.
    uint32_t alpha = (mCaps & DDPCAPS_ALPHA) ? e.peFlags : 255;
    return alpha << 24 | uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue;
}

DirectDraw::DirectDraw(std::shared_ptr<DeviceCore> core, InterfaceId id) : mCore(std::move(core)), mInterface(id) { }
DirectDraw::~DirectDraw() = default;

Result DirectDrawCreate(const Guid*, DirectDraw** out, void*)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    // *out is already null here, so a caller that ignores the failure finds no stale pointer. On
    // success the caller owns the object's single reference.
    if (Result r = EnterCall("DirectDrawCreate"); Failed(r))
        return r;
    *out = new DirectDraw(std::make_shared<DeviceCore>(), InterfaceId::DirectDraw);
    return DD_OK;
}

Result DirectDrawCreateEx(const Guid*, DirectDraw** out, InterfaceId id, void*)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (Result r = EnterCall("DirectDrawCreateEx"); Failed(r))
        return r;
    // This creator makes the seventh interface only; any other id is refused after the call has
    // been entered.
    if (id != InterfaceId::DirectDraw7)
        return DDERR_INVALIDPARAMS;
    *out = new DirectDraw(std::make_shared<DeviceCore>(), InterfaceId::DirectDraw7);
    return DD_OK;
}

DirectDrawCreateFn LookUpDirectDrawCreate() { return &DirectDrawCreate; }

DirectDrawCreateExFn LookUpDirectDrawCreateEx()
{
    // The configuration is asked at each look-up, so callers have to be ready for null and fall
    // back on DirectDrawCreate.
    return GetDisplayConfig().exCreatorPresent ? &DirectDrawCreateEx : nullptr;
}

Result DirectDraw::QueryInterface(InterfaceId id, DirectDraw** out)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (Result r = EnterCall("QueryInterface"); Failed(r))
        return r;
    // An object of the earlier interface does not turn into the seventh. The result below is a
    // separate object with its own reference count, to be released apart from this one, although
    // both work on the same core.
    if (id == InterfaceId::DirectDraw7 && mInterface != InterfaceId::DirectDraw7)
        return DDERR_NOINTERFACE;
    *out = new DirectDraw(mCore, id);
    return DD_OK;
}

namespace {

// The picture the screen shows now: the display mode in exclusive mode, else the desktop.
void ScreenFormat(const DeviceCore& core, int& width, int& height, PixelFormat& format)
{
    // Both callers hold the core's mutex, under which SetDisplayMode writes these four fields;
    // without it a size could be paired with another mode's format.
    if (core.modeSet) {
        width = core.modeWidth;
        height = core.modeHeight;
        format = core.modeFormat;
        return;
    }
    DisplayConfig config = GetDisplayConfig();
    width = config.desktopWidth;
    height = config.desktopHeight;
    format = MakePixelFormat(config.desktopLayout);
}

} // namespace

// Both CreateSurface overloads end here. A primary ignores the requested size and format and takes
// the screen's; any other surface must bring its size. Once *out has been cleared, each refusal
// leaves it null.
Result DirectDraw::MakeSurface(uint32_t flags, uint32_t width, uint32_t height, uint32_t backBuffers,
    const PixelFormat* format, uint32_t caps, const ColorKey* srcKey, Surface** out)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    std::string detail = DescribeCaps(caps);
    if ((flags & DDSD_WIDTH) && (flags & DDSD_HEIGHT))
        detail += " " + std::to_string(width) + "x" + std::to_string(height);
    if (Result r = EnterCall("CreateSurface", detail); Failed(r))
        return r;
    if (!(flags & DDSD_CAPS))
        return DDERR_INVALIDPARAMS;

    // Held to the end, so that looking for an existing primary and storing the new one are one
    // step; otherwise two threads could both make one.
    std::lock_guard<std::mutex> lock(mCore->mutex);
    int screenWidth, screenHeight;
    PixelFormat screenFormat;
    ScreenFormat(*mCore, screenWidth, screenHeight, screenFormat);

    Surface* surface = nullptr;
    if (caps & DDSCAPS_PRIMARYSURFACE) {
        if (mCore->primary)
            return DDERR_PRIMARYSURFACEALREADYEXISTS;
        bool flipping = (caps & DDSCAPS_FLIP) != 0;
        if (flipping) {
            // A flipping primary comes with exactly one back buffer: the count has to be flagged
            // as given and be 1, and the complex flag must be set too.
            if (!(caps & DDSCAPS_COMPLEX) || !(flags & DDSD_BACKBUFFERCOUNT) || backBuffers != 1)
                return DDERR_INVALIDCAPS;
            if (!(mCore->cooperation & DDSCL_EXCLUSIVE))
                return DDERR_NOEXCLUSIVEMODE;
        }
        surface
            = new Surface(mCore, screenWidth, screenHeight, screenFormat, caps | (flipping ? DDSCAPS_FRONTBUFFER : 0));
        if (flipping) {
            // The back buffer keeps the caller's other flags, such as DDSCAPS_FLIP and
            // DDSCAPS_COMPLEX, and only trades its role.
            uint32_t backCaps = (caps & ~(DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER)) | DDSCAPS_BACKBUFFER;
            surface->mBackBuffer = new Surface(mCore, screenWidth, screenHeight, screenFormat, backCaps);
            // The primary owns the back buffer, while this pointer back holds no reference, so the
            // two do not keep each other alive.
            surface->mBackBuffer->mFrontOf = surface;
        }
        mCore->primary = surface;
        RegisterPrimary(surface);
    } else {
        // The limit keeps the casts to int in range and the byte count within 32 bits: 16384 x
        // 16384 pixels of four bytes are 2^30 bytes before any row padding.
        if (!(flags & DDSD_WIDTH) || !(flags & DDSD_HEIGHT) || width == 0 || height == 0 || width > 16384
            || height > 16384)
            return DDERR_INVALIDPARAMS;
        // The description's format counts only when its flag is set. Without it the surface
        // matches the screen, so after a switch to an 8-bit mode it is a P8 surface.
        PixelFormat chosen = (flags & DDSD_PIXELFORMAT) && format ? *format : screenFormat;
        if (!IsSupportedFormat(chosen))
            return DDERR_INVALIDPIXELFORMAT;
        surface = new Surface(mCore, static_cast<int>(width), static_cast<int>(height), chosen, caps);
        if (caps & DDSCAPS_VIDEOMEMORY) {
            // The charge is the size of the pixel buffer really allocated, which is why the
            // surface is built first and deleted again when the budget refuses it. mVideoBytes is
            // set only after success, so it records just what was taken.
            uint32_t bytes = static_cast<uint32_t>(surface->mPixels.size());
            if (!TakeVideoMemory(bytes)) {
                delete surface;
                return DDERR_OUTOFVIDEOMEMORY;
            }
            surface->mVideoBytes = bytes;
        }
    }
    // Applies to primaries as well, but the key goes to the front surface only, not to its back
    // buffer.
    if ((flags & DDSD_CKSRCBLT) && srcKey) {
        surface->mHasSrcKey = true;
        surface->mSrcKey = *srcKey;
    }
    *out = surface;
    return DD_OK;
}

Result DirectDraw::CreateSurface(SurfaceDesc* desc, Surface** out, void*)
{
    // The short description is taken on the first interface only. This refusal comes before
    // EnterCall and leaves *out as it was.
    if (!desc || mInterface != InterfaceId::DirectDraw)
        return DDERR_INVALIDPARAMS;
    return MakeSurface(desc->dwFlags, desc->dwWidth, desc->dwHeight, desc->dwBackBufferCount, &desc->ddpfPixelFormat,
        desc->ddsCaps.dwCaps, &desc->ddckCKSrcBlt, out);
}

Result DirectDraw::CreateSurface(SurfaceDesc2* desc, Surface** out, void*)
{
    if (!desc || mInterface != InterfaceId::DirectDraw7)
        return DDERR_INVALIDPARAMS;
    return MakeSurface(desc->dwFlags, desc->dwWidth, desc->dwHeight, desc->dwBackBufferCount, &desc->ddpfPixelFormat,
        desc->ddsCaps.dwCaps, &desc->ddckCKSrcBlt, out);
}

Result DirectDraw::CreateClipper(uint32_t, Clipper** out, void*)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (Result r = EnterCall("CreateClipper"); Failed(r))
        return r;
    *out = new Clipper();
    return DD_OK;
}

Result DirectDraw::CreatePalette(uint32_t flags, const PaletteEntry* entries, Palette** out, void*)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (Result r = EnterCall("CreatePalette"); Failed(r))
        return r;
    // Only palettes flagged as 8-bit are made. The flags are handed on whole, so DDPCAPS_ALPHA
    // reaches Palette::Argb.
    if (!(flags & DDPCAPS_8BIT))
        return DDERR_INVALIDPARAMS;
    *out = new Palette(flags, entries);
    return DD_OK;
}

Result DirectDraw::SetCooperativeLevel(WindowHandle window, uint32_t flags)
{
    if (Result r = EnterCall("SetCooperativeLevel", (flags & DDSCL_EXCLUSIVE) ? "exclusive" : "normal"); Failed(r))
        return r;
    std::lock_guard<std::mutex> lock(mCore->mutex);
    mCore->window = window;
    // The new flags replace the old ones entirely, so a call without DDSCL_EXCLUSIVE withdraws the
    // right to set modes and make flipping primaries.
    mCore->cooperation = flags;
    return DD_OK;
}

Result DirectDraw::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitCount, uint32_t, uint32_t)
{
    if (Result r = EnterCall(
            "SetDisplayMode", std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(bitCount));
        Failed(r))
        return r;
    std::lock_guard<std::mutex> lock(mCore->mutex);
    if (!(mCore->cooperation & DDSCL_EXCLUSIVE))
        return DDERR_NOEXCLUSIVEMODE;
    if (width == 0 || height == 0 || width > 16384 || height > 16384)
        return DDERR_INVALIDMODE;
    // The format is settled in a local before the core is touched, so an unknown bit count leaves
    // the current mode as it is.
    DisplayConfig config = GetDisplayConfig();
    PixelFormat format;
    switch (bitCount) {
    case 8:
        format = MakePixelFormat(Layout::P8);
        break;
    case 16:
        format = MakePixelFormat(config.sixteenBitLayout);
        break;
    case 24:
        format = MakePixelFormat(Layout::RGB888);
        break;
    case 32:
        // Only an XBGR8888 desktop gives that order; with any other desktop layout a 32-bit mode
        // is XRGB8888.
        format = MakePixelFormat(config.desktopLayout == Layout::XBGR8888 ? Layout::XBGR8888 : Layout::XRGB8888);
        break;
    default:
        return DDERR_INVALIDMODE;
    }
    mCore->modeSet = true;
    mCore->modeWidth = static_cast<int>(width);
    mCore->modeHeight = static_cast<int>(height);
    mCore->modeFormat = format;
    return DD_OK;
}

Result DirectDraw::RestoreDisplayMode()
{
    if (Result r = EnterCall("RestoreDisplayMode"); Failed(r))
        return r;
    std::lock_guard<std::mutex> lock(mCore->mutex);
    // Clearing the flag is enough: ScreenFormat then reads the desktop settings and ignores the
    // mode's size and format left behind.
    mCore->modeSet = false;
    return DD_OK;
}

Result DirectDraw::GetDisplayMode(SurfaceDesc2* desc)
{
    if (Result r = EnterCall("GetDisplayMode"); Failed(r))
        return r;
    if (!desc)
        return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mCore->mutex);
    int width, height;
    PixelFormat format;
    ScreenFormat(*mCore, width, height, format);
    // Assigned, not merged: the flags name exactly the fields filled here, and the rest of the
    // description stays as the caller left it.
    desc->dwFlags = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_PITCH;
    desc->dwWidth = static_cast<uint32_t>(width);
    desc->dwHeight = static_cast<uint32_t>(height);
    // The pitch is wider than the pixels, so rows must be stepped by it and not by the width: 640
    // pixels of two bytes give 1296, not 1280.
    desc->lPitch = width * BytesPerPixel(format) + 16;
    desc->ddpfPixelFormat = format;
    return DD_OK;
}

Result DirectDraw::GetMonitorFrequency(uint32_t* hertz)
{
    if (Result r = EnterCall("GetMonitorFrequency"); Failed(r))
        return r;
    if (!hertz)
        return DDERR_INVALIDPARAMS;
    // Read once, so that the value and the result agree. A rate of 0 is still stored, but reported
    // as unsupported.
    uint32_t rate = GetDisplayConfig().refreshRate;
    *hertz = rate;
    return rate == 0 ? DDERR_UNSUPPORTED : DD_OK;
}

Result DirectDraw::GetScanLine(uint32_t* line)
{
    if (Result r = EnterCall("GetScanLine"); Failed(r))
        return r;
    if (!line)
        return DDERR_INVALIDPARAMS;
    ScanLineReading reading;
    // Without a reading *line stays untouched. With one, the line is stored even if the result
    // that comes with it is a failure.
    if (!NextScanLine(reading))
        return DDERR_UNSUPPORTED;
    *line = reading.line;
    return reading.result;
}

Result DirectDraw::WaitForVerticalBlank(uint32_t, void*)
{
    if (Result r = EnterCall("WaitForVerticalBlank"); Failed(r))
        return r;
    uint32_t rate = GetDisplayConfig().refreshRate;
    uint32_t period = 1000 / (rate ? rate : 60);
    Clock& clock = GetClock();
    // Blanks fall on multiples of the period. At 60 Hz that is 16 ticks, so tick 100 waits 12,
    // until 112; the outer remainder turns a full period into no wait when a blank is due now.
    uint32_t wait = (period - clock.Ticks() % period) % period;
    if (wait)
        clock.Sleep(wait);
    return DD_OK;
}

// Changes nothing; the result is whatever entering the call gives.
Result DirectDraw::FlipToGDISurface() { return EnterCall("FlipToGDISurface"); }

Result DirectDraw::GetAvailableVidMem(const SurfaceCaps2*, uint32_t* total, uint32_t* free)
{
    if (Result r = EnterCall("GetAvailableVidMem"); Failed(r))
        return r;
    // Either pointer may be null when the caller wants one number only. The caps are not looked
    // at, so each kind of memory gets the same answer.
    if (total)
        *total = GetDisplayConfig().videoMemoryTotal;
    if (free)
        *free = FreeVideoMemory();
    return DD_OK;
}

Result DirectDraw::GetDeviceIdentifier(DeviceIdentifier* out, uint32_t)
{
    if (Result r = EnterCall("GetDeviceIdentifier"); Failed(r))
        return r;
    // Checked after EnterCall, unlike in the creators, so a call with a null pointer is still
    // entered before it is refused.
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = GetDisplayConfig().adapter;
    return DD_OK;
}

} // namespace platform::dd
