#pragma once
// What the surfaces and the device of the DirectDraw-shaped layer share; not for callers.
#include "platform/DirectDrawTypes.h"

#include <array>
#include <bit>
#include <cstdint>
#include <mutex>

namespace platform::dd {

class Palette;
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

// What the 3-D device notes about surfaces beside their pixels.
// Has the device whose pending scene draws with or onto `surface` draw it now, before the surface
// is read or changed.
void FinishPendingDrawing(const Surface& surface);
// The same for every device whose pending scene draws with a surface of `palette`, before its
// entries change.
void FinishDrawingWithPalette(const Palette& palette);
// Notes that `rect` of `surface` (null: anything) was written from outside the 3-D device, when
// the surface is a device's target.
void NoteWrite(const Surface& surface, const DDRect* rect);
// Forgets all notes of a surface that is going.
void ForgetSurface(const Surface& surface);

// Channel conversion between a surface format and 0xAARRGGBB. A channel narrower than 8 bits
// widens to the nearest 8-bit value and narrows by dropping its low bits, so a pixel converted
// there and back is the same pixel.
class PixelCodec {
    // A value of a channel 0 to 7 bits wide at its nearest 8-bit value: (v * 255 + max / 2) / max
    // with max = 2^bits - 1.
    static constexpr std::array<std::array<uint8_t, 128>, 8> kWidened = [] {
        std::array<std::array<uint8_t, 128>, 8> table{};
        for (uint32_t bits = 1; bits < 8; ++bits) {
            const uint32_t max = (1u << bits) - 1;
            for (uint32_t v = 0; v <= max; ++v)
                table[bits][v] = static_cast<uint8_t>((v * 255 + max / 2) / max);
        }
        return table;
    }();

public:
    explicit PixelCodec(const PixelFormat& format)
        : mAlpha(format.dwRGBAlphaBitMask), mRed(format.dwRBitMask), mGreen(format.dwGBitMask), mBlue(format.dwBBitMask)
    {
    }
    bool HasAlpha() const { return mAlpha.mask != 0; }
    uint32_t ToArgb(uint32_t raw) const
    {
        const uint32_t a = mAlpha.mask ? mAlpha.To8(raw) : 255;
        return a << 24 | mRed.To8(raw) << 16 | mGreen.To8(raw) << 8 | mBlue.To8(raw);
    }
    uint32_t FromArgb(uint32_t argb) const
    {
        return mAlpha.From8(argb >> 24) | mRed.From8((argb >> 16) & 0xFF) | mGreen.From8((argb >> 8) & 0xFF)
            | mBlue.From8(argb & 0xFF);
    }

private:
    // Where a channel lies and how wide it is, worked out once for every pixel.
    struct Channel {
        uint32_t mask;
        int shift;
        int bits;
        explicit Channel(uint32_t channelMask)
            : mask(channelMask), shift(channelMask ? std::countr_zero(channelMask) : 0),
              bits(std::popcount(channelMask))
        {
        }
        uint32_t To8(uint32_t raw) const
        {
            const uint32_t v = (raw & mask) >> shift;
            if (bits >= 8)
                return v >> (bits - 8);
            return kWidened[bits][v];
        }
        uint32_t From8(uint32_t v8) const
        {
            const uint32_t v = bits >= 8 ? v8 << (bits - 8) : v8 >> (8 - bits);
            return (v << shift) & mask;
        }
    };
    Channel mAlpha, mRed, mGreen, mBlue;
};
inline uint32_t RawToArgb(uint32_t raw, const PixelFormat& format) { return PixelCodec(format).ToArgb(raw); }
inline uint32_t ArgbToRaw(uint32_t argb, const PixelFormat& format) { return PixelCodec(format).FromArgb(argb); }
// Every 16-bit pixel of the format as 0xAARRGGBB (ToArgb of each), made on the thread's first use
// of the format and kept.
const uint32_t* SixteenBitArgb(const PixelFormat& format);
// One row of `count` pixels of `format` (paletted rows through `palette`, 256 ARGB words, or
// black without one) as 0x00RRGGBB words.
void ConvertRowToXrgb(const uint8_t* src, uint32_t* dst, int count, const PixelFormat& format, const uint32_t* palette);
// A row of `count` 0xXXRRGGBB words (at any byte address) as 0x00RRGGBB: on any processor, and
// eight pixels a step with AVX2 (null where the processor lacks it).
using XrgbRowFunction = void (*)(const uint8_t* src, uint32_t* dst, int count);
void CopyXrgbRow(const uint8_t* src, uint32_t* dst, int count);
XrgbRowFunction WideCopyXrgbRow();
// True for the formats surfaces can be made in.
bool IsSupportedFormat(const PixelFormat& format);
// 32 bits with red, green and blue in 0x00RRGGBB (the top byte spare or alpha).
bool IsXrgb8888(const PixelFormat& format);
// The same with alpha in the top byte.
bool IsArgb8888(const PixelFormat& format);
std::string DescribeCaps(uint32_t caps);
std::string DescribeRect(const DDRect* rect);

} // namespace platform::dd
