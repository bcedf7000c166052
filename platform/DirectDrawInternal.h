#pragma once
// What the surfaces and the device of the DirectDraw-shaped layer share; not for callers.
#include "platform/DirectDrawTypes.h"

#include <mutex>

namespace platform::dd {

class Surface;

struct DeviceCore {
    std::mutex mutex;
    WindowHandle window = nullptr;
    uint32_t cooperation = 0;
    bool modeSet = false;
    int modeWidth = 0;
    int modeHeight = 0;
    PixelFormat modeFormat;
    Surface* primary = nullptr; // not owned; cleared by the primary's destructor
};

// A number never handed out before, for the change stamps of surfaces and palettes.
uint64_t NextStamp();

// Channel conversion between a surface format and 0xAARRGGBB.
uint32_t RawToArgb(uint32_t raw, const PixelFormat& format);
uint32_t ArgbToRaw(uint32_t argb, const PixelFormat& format);
// One row of `count` pixels of `format` (paletted rows through `palette`, 256 ARGB words, or
// black without one) as 0x00RRGGBB words.
void ConvertRowToXrgb(const uint8_t* src, uint32_t* dst, int count, const PixelFormat& format, const uint32_t* palette);
// True for the formats surfaces can be made in.
bool IsSupportedFormat(const PixelFormat& format);
// 32 bits with red, green and blue in 0x00RRGGBB (the top byte spare or alpha).
bool IsXrgb8888(const PixelFormat& format);
// The same with alpha in the top byte.
bool IsArgb8888(const PixelFormat& format);
std::string DescribeCaps(uint32_t caps);
std::string DescribeRect(const DDRect* rect);

} // namespace platform::dd
