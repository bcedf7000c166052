#pragma once
// A surface of the software DirectDraw for a test: its size, capabilities and pixel format (null,
// with a test failure, when it cannot be made).
#include "platform/DirectDraw.h"

#include <gtest/gtest.h>

namespace platform::dd {

inline Surface* MakeTestSurface(DirectDraw* dd, int width, int height, uint32_t caps, const PixelFormat& format)
{
    SurfaceDesc2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = static_cast<uint32_t>(width);
    desc.dwHeight = static_cast<uint32_t>(height);
    desc.ddsCaps.dwCaps = caps;
    desc.ddpfPixelFormat = format;
    Surface* surface = nullptr;
    EXPECT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
    return surface;
}

} // namespace platform::dd
