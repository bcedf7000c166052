#pragma once
// The machine the DirectDraw-shaped layer pretends to run on, and the test controls around it:
// desktop, refresh rate, scan-line readings, video memory and adapter; fault injection by
// operation name and call count; a call log; capture of the primary surface; and the hook through
// which a presentation back end learns that the primary changed.
#include "platform/Direct3DTypes.h"
#include "platform/DirectDrawTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::dd {

class Surface;

struct ScanLineReading {
    Result result = DD_OK;
    uint32_t line = 0;
};

// The identity of the layer's own software 3-D device.
DeviceIdentifier SoftwareAdapter();

struct DisplayConfig {
    int desktopWidth = 1024;
    int desktopHeight = 768;
    Layout desktopLayout = Layout::XRGB8888;
    // Layout of a 16-bit display mode.
    Layout sixteenBitLayout = Layout::RGB565;
    // Monitor frequency; 0 reads as "unknown".
    uint32_t refreshRate = 60;
    bool exCreatorPresent = true;
    uint32_t videoMemoryTotal = 64u << 20;
    // The adapter: the software device, its driver dated 2010.
    DeviceIdentifier adapter = SoftwareAdapter();
    Device3DConfig device3D;
    // Scripted scan-line readings, used in order; once used up GetScanLine reports DDERR_UNSUPPORTED.
    std::vector<ScanLineReading> scanLines;
};

// Replace the configuration and clear faults, log, counters and the video-memory use.
void ResetDisplayEnvironment(const DisplayConfig& config = DisplayConfig());
DisplayConfig GetDisplayConfig();
// The 3-D device's part of it, without copying the rest.
Device3DConfig GetDevice3DConfig();
// A number that changes with every change of the configuration: a reader that keeps a copy reads
// it again only then.
uint64_t DisplayConfigGeneration();

struct DesktopMetrics {
    int width = 0;
    int height = 0;
    int bitCount = 0;
};
// The desktop (the screen as the window system shows it).
DesktopMetrics GetDesktopMetrics();

// Make the n-th call (1 = the next one) of the operation `name` fail with `code`. Names are the
// method names: "DirectDrawCreate", "DirectDrawCreateEx", "QueryInterface", "CreateSurface",
// "CreateClipper", "CreatePalette", "SetCooperativeLevel", "SetDisplayMode", "RestoreDisplayMode",
// "GetMonitorFrequency", "GetScanLine", "WaitForVerticalBlank", "FlipToGDISurface",
// "GetAvailableVidMem", "GetDeviceIdentifier", "Lock", "Unlock", "GetSurfaceDesc", "SetColorKey",
// "Blt", "Flip", "GetAttachedSurface", "SetClipper", "SetHWnd", "SetPalette"; of the 3-D device
// "CreateDevice", "GetCaps", "EnumTextureFormats", "SetRenderTarget", "BeginScene", "EndScene",
// "Clear", "SetViewport", "SetRenderState", "SetTextureStageState", "SetTexture", "DrawPrimitive",
// "Direct3DCreate8", "GetAdapterIdentifier".
void InjectFault(const std::string& name, int nth, Result code);
void ClearFaults();
// Used by the layer: counts the call of `name` (a string literal), logs it with `detail`, and
// returns the injected failure or DD_OK.
Result EnterCall(const char* name, const std::string& detail = std::string());

// The call log: one line per call, the operation name followed by a space and details when given.
void EnableCallLog(bool on);
// Whether calls are logged now (callers build their details only then).
bool CallLogEnabled();
std::vector<std::string> TakeCallLog();
// How many times an operation was called since the last reset.
int CallCount(const std::string& name);

// The primary surface that exists now, with one reference added (null when none).
Surface* AcquirePrimary();
// The primary's pixels as 0xFFRRGGBB (and its size); false without a primary.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};
bool CapturePrimary(Frame& frame);

// Called (on the calling thread) after every operation that changed the visible picture: a blit to
// the primary or a flip. A presentation back end marks its frame dirty here and copies the primary
// on its own thread with Surface::ReadPixels.
void SetPresentListener(std::function<void()> listener);

// Used by the layer.
void RegisterPrimary(Surface* primary);
void UnregisterPrimary(Surface* primary);
void NotifyPresentListener();
bool TakeVideoMemory(uint32_t bytes);
void GiveBackVideoMemory(uint32_t bytes);
uint32_t FreeVideoMemory();
bool NextScanLine(ScanLineReading& reading);

} // namespace platform::dd
