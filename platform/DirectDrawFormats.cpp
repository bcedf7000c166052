#include "platform/DirectDrawInternal.h"

#include <atomic>
#include <bit>
#include <cstdio>
#include <cstring>

namespace platform::dd {

uint64_t NextStamp()
{
    static std::atomic<uint64_t> last{0};
    return ++last;
}

PixelFormat MakePixelFormat(Layout layout)
{
    switch (layout) {
    case Layout::XRGB8888:
        return {DDPF_RGB, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    case Layout::XBGR8888:
        return {DDPF_RGB, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0};
    case Layout::RGB565:
        return {DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F, 0};
    case Layout::XRGB1555:
        return {DDPF_RGB, 16, 0x7C00, 0x03E0, 0x001F, 0};
    case Layout::RGB888:
        return {DDPF_RGB, 24, 0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    case Layout::P8:
        return {DDPF_RGB | DDPF_PALETTEINDEXED8, 8, 0, 0, 0, 0};
    }
    return {};
}

int BytesPerPixel(const PixelFormat& format) { return static_cast<int>(format.dwRGBBitCount / 8); }

bool IsSupportedFormat(const PixelFormat& format)
{
    switch (format.dwRGBBitCount) {
    case 8:
        return (format.dwFlags & DDPF_PALETTEINDEXED8) != 0;
    case 16:
    case 24:
    case 32:
        return format.dwRBitMask && format.dwGBitMask && format.dwBBitMask;
    default:
        return false;
    }
}

namespace {

uint32_t ChannelTo8(uint32_t raw, uint32_t mask)
{
    if (mask == 0)
        return 0;
    int shift = std::countr_zero(mask);
    int bits = std::popcount(mask);
    uint32_t v = (raw & mask) >> shift;
    if (bits >= 8)
        return v >> (bits - 8);
    uint32_t max = (1u << bits) - 1;
    return (v * 255 + max / 2) / max;
}

uint32_t ChannelFrom8(uint32_t v8, uint32_t mask)
{
    if (mask == 0)
        return 0;
    int shift = std::countr_zero(mask);
    int bits = std::popcount(mask);
    uint32_t v = bits >= 8 ? v8 << (bits - 8) : v8 >> (8 - bits);
    return (v << shift) & mask;
}

} // namespace

uint32_t RawToArgb(uint32_t raw, const PixelFormat& format)
{
    uint32_t a = format.dwRGBAlphaBitMask ? ChannelTo8(raw, format.dwRGBAlphaBitMask) : 255;
    return a << 24 | ChannelTo8(raw, format.dwRBitMask) << 16 | ChannelTo8(raw, format.dwGBitMask) << 8
        | ChannelTo8(raw, format.dwBBitMask);
}

bool IsXrgb8888(const PixelFormat& format)
{
    return format.dwRGBBitCount == 32 && format.dwRBitMask == 0x00FF0000u && format.dwGBitMask == 0x0000FF00u
        && format.dwBBitMask == 0x000000FFu;
}

bool IsArgb8888(const PixelFormat& format) { return IsXrgb8888(format) && format.dwRGBAlphaBitMask == 0xFF000000u; }

void ConvertRowToXrgb(const uint8_t* src, uint32_t* dst, int count, const PixelFormat& format, const uint32_t* palette)
{
    if ((format.dwFlags & DDPF_PALETTEINDEXED8) != 0) {
        for (int i = 0; i < count; ++i)
            dst[i] = palette ? palette[src[i]] & 0x00FFFFFFu : 0;
        return;
    }
    if (IsXrgb8888(format)) {
        // The window's own layout: the pixels go as they are, the unused top byte cleared.
        std::memcpy(dst, src, static_cast<size_t>(count) * 4);
        for (int i = 0; i < count; ++i)
            dst[i] &= 0x00FFFFFFu;
        return;
    }
    const int bytes = static_cast<int>(format.dwRGBBitCount / 8);
    for (int i = 0; i < count; ++i, src += bytes) {
        uint32_t raw = 0;
        std::memcpy(&raw, src, static_cast<size_t>(bytes > 4 ? 4 : bytes));
        dst[i] = RawToArgb(raw, format) & 0x00FFFFFFu;
    }
}

uint32_t ArgbToRaw(uint32_t argb, const PixelFormat& format)
{
    return ChannelFrom8(argb >> 24, format.dwRGBAlphaBitMask) | ChannelFrom8((argb >> 16) & 0xFF, format.dwRBitMask)
        | ChannelFrom8((argb >> 8) & 0xFF, format.dwGBitMask) | ChannelFrom8(argb & 0xFF, format.dwBBitMask);
}

std::string DescribeCaps(uint32_t caps)
{
    static const struct {
        uint32_t bit;
        const char* name;
    } names[]
        = {{DDSCAPS_PRIMARYSURFACE, "primary"}, {DDSCAPS_OFFSCREENPLAIN, "offscreen"}, {DDSCAPS_SYSTEMMEMORY, "system"},
            {DDSCAPS_VIDEOMEMORY, "video"}, {DDSCAPS_3DDEVICE, "3d"}, {DDSCAPS_FLIP, "flip"},
            {DDSCAPS_COMPLEX, "complex"}, {DDSCAPS_BACKBUFFER, "back"}, {DDSCAPS_TEXTURE, "texture"}};
    std::string out;
    for (const auto& n : names) {
        if (caps & n.bit) {
            if (!out.empty())
                out += '|';
            out += n.name;
        }
    }
    return out;
}

std::string DescribeRect(const DDRect* rect)
{
    if (!rect)
        return "all";
    char text[64];
    std::snprintf(text, sizeof text, "(%d,%d,%d,%d)", rect->left, rect->top, rect->Width(), rect->Height());
    return text;
}

} // namespace platform::dd
