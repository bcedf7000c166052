#pragma once
// What the surfaces and the device of the DirectDraw-shaped layer share; not for callers.
#include <mutex>

#include "platform/DirectDrawTypes.h"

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
  Surface* primary = nullptr;  // not owned; cleared by the primary's destructor
};

// Channel conversion between a surface format and 0xAARRGGBB.
uint32_t RawToArgb(uint32_t raw, const PixelFormat& format);
uint32_t ArgbToRaw(uint32_t argb, const PixelFormat& format);
// True for the formats surfaces can be made in.
bool IsSupportedFormat(const PixelFormat& format);
std::string DescribeCaps(uint32_t caps);
std::string DescribeRect(const DDRect* rect);

}  // namespace platform::dd
