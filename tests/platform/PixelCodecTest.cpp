#include "platform/DirectDrawInternal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace platform::dd;

namespace {

struct CodecCase {
    const char* name;
    PixelFormat format;
    uint32_t raw;
    uint32_t argb;
};

// Narrow channels widen to the nearest 8-bit value; a format without alpha reads as opaque.
TEST(PixelCodec, ReadsEachLayoutsChannels)
{
    const PixelFormat argb4444{DDPF_RGB, 16, 0x0F00, 0x00F0, 0x000F, 0xF000};
    const CodecCase cases[] = {
        {"565 red", MakePixelFormat(Layout::RGB565), 0xF800, 0xFFFF0000u},
        {"565 one step of each", MakePixelFormat(Layout::RGB565), 0x0821, 0xFF080408u},
        {"565 half green", MakePixelFormat(Layout::RGB565), 0x0400, 0xFF008200u},
        {"1555 white", MakePixelFormat(Layout::XRGB1555), 0x7FFF, 0xFFFFFFFFu},
        {"1555 spare bit ignored", MakePixelFormat(Layout::XRGB1555), 0x8000, 0xFF000000u},
        {"888", MakePixelFormat(Layout::RGB888), 0x123456, 0xFF123456u},
        {"xbgr", MakePixelFormat(Layout::XBGR8888), 0x00563412, 0xFF123456u},
        {"4444 with alpha", argb4444, 0x8F00, 0x88FF0000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PixelCodec(c.format).ToArgb(c.raw), c.argb);
        EXPECT_EQ(RawToArgb(c.raw, c.format), c.argb);
    }
}

// A blended 16-bit row goes through 32-bit words and back: every pixel must come back as it was.
TEST(PixelCodec, SixteenBitPixelsSurviveTheWayThereAndBack)
{
    for (Layout layout : {Layout::RGB565, Layout::XRGB1555}) {
        const PixelFormat format = MakePixelFormat(layout);
        const PixelCodec codec(format);
        const uint32_t used = format.dwRBitMask | format.dwGBitMask | format.dwBBitMask;
        int wrong = 0;
        for (uint32_t raw = 0; raw < 65536; ++raw)
            wrong += codec.FromArgb(codec.ToArgb(raw)) != (raw & used);
        EXPECT_EQ(wrong, 0) << static_cast<int>(layout);
    }
}

// The presentation's rows of a 16-bit surface, eight pixels at a time and the rest one by one,
// give every pixel's colour as the codec reads it, the spare byte cleared.
TEST(PixelCodec, SixteenBitRowsConvertAsTheCodecReads)
{
    const PixelFormat argb4444{DDPF_RGB, 16, 0x0F00, 0x00F0, 0x000F, 0xF000};
    for (const PixelFormat& format : {MakePixelFormat(Layout::RGB565), MakePixelFormat(Layout::XRGB1555), argb4444}) {
        const PixelCodec codec(format);
        std::vector<uint16_t> raw(65536 + 5);
        for (size_t i = 0; i < raw.size(); ++i)
            raw[i] = static_cast<uint16_t>(i * 40503u);
        // An odd count and an odd start, so both the blocks and the rest are used.
        std::vector<uint32_t> out(raw.size() - 1);
        ConvertRowToXrgb(reinterpret_cast<const uint8_t*>(raw.data() + 1), out.data(), static_cast<int>(out.size()),
            format, nullptr);
        int wrong = 0;
        for (size_t i = 0; i < out.size(); ++i)
            wrong += out[i] != (codec.ToArgb(raw[i + 1]) & 0x00FFFFFFu);
        EXPECT_EQ(wrong, 0) << std::hex << format.dwRBitMask;
    }
}

} // namespace

// Short rows, as the 3-D device reads between the clear pixels of a sprite, and the rows the
// presentation copies for the window: a row of every length up to two blocks, read to its last
// pixel and not a word past it, the spare byte cleared.
TEST(PixelCodec, ShortRowsConvertAsTheCodecReads)
{
    for (Layout layout : {Layout::RGB565, Layout::XRGB1555, Layout::XRGB8888}) {
        const PixelFormat format = MakePixelFormat(layout);
        const PixelCodec codec(format);
        const size_t bytes = static_cast<size_t>(BytesPerPixel(format));
        std::vector<uint32_t> pixels(18);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = 0x9E3779B9u * static_cast<uint32_t>(i + 1);
        std::vector<uint8_t> raw(pixels.size() * bytes);
        for (size_t i = 0; i < pixels.size(); ++i)
            std::memcpy(raw.data() + i * bytes, &pixels[i], bytes);
        for (int count = 0; count <= 17; ++count) {
            SCOPED_TRACE(testing::Message() << "layout " << static_cast<int>(layout) << ", " << count << " pixels");
            std::vector<uint32_t> out(18, 0xDEADBEEFu);
            ConvertRowToXrgb(raw.data() + bytes, out.data(), count, format, nullptr);
            for (int i = 0; i < count; ++i) {
                uint32_t value = 0;
                std::memcpy(&value, raw.data() + (i + 1) * bytes, bytes);
                EXPECT_EQ(out[i], codec.ToArgb(value) & 0x00FFFFFFu) << i;
            }
            for (int i = count; i < 18; ++i)
                EXPECT_EQ(out[i], 0xDEADBEEFu) << i;
        }
    }
}

// The presentation's 32-bit rows eight and sixteen pixels a step must give what four a step give:
// every length around the steps and the window's widths, from aligned and unaligned rows, with
// the spare byte set, and not a word written past the row.
TEST(PixelCodec, WideXrgbRowsConvertAsTheNarrowOnes)
{
    const XrgbRowFunction wide = WideCopyXrgbRow();
    if (!wide)
        GTEST_SKIP() << "the processor lacks AVX2";
    std::vector<int> counts;
    for (int count = 0; count <= 40; ++count)
        counts.push_back(count);
    for (const int count : {576, 799, 800, 801})
        counts.push_back(count);
    for (const size_t offset : {size_t{0}, size_t{1}, size_t{4}}) {
        for (const int count : counts) {
            SCOPED_TRACE(testing::Message() << count << " pixels from byte " << offset);
            std::vector<uint8_t> raw(static_cast<size_t>(count) * 4 + offset);
            for (size_t i = 0; i < raw.size(); ++i)
                raw[i] = static_cast<uint8_t>(i * 151u + 17u);
            std::vector<uint32_t> narrow(static_cast<size_t>(count) + 9, 0xDEADBEEFu), out = narrow;
            CopyXrgbRow(raw.data() + offset, narrow.data(), count);
            wide(raw.data() + offset, out.data(), count);
            EXPECT_TRUE(out == narrow);
        }
    }
}
