#include "platform/DirectDrawInternal.h"
#include "platform/SixteenBitReader.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Only the functions marked for AVX2 are built with its instructions: the choice between them and
// the rest runs on any x86 processor.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define BRAKKEN_WIDE_XRGB 1
#include <immintrin.h>
#define BRAKKEN_AVX2 __attribute__((target("avx2")))
#endif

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

bool IsXrgb8888(const PixelFormat& format)
{
    return format.dwRGBBitCount == 32 && format.dwRBitMask == 0x00FF0000u && format.dwGBitMask == 0x0000FF00u
        && format.dwBBitMask == 0x000000FFu;
}

bool IsArgb8888(const PixelFormat& format) { return IsXrgb8888(format) && format.dwRGBAlphaBitMask == 0xFF000000u; }

const uint32_t* SixteenBitArgb(const PixelFormat& format)
{
    // A thread meets a few formats at most (the screen's and its textures'), often in turns.
    thread_local std::vector<std::pair<PixelFormat, std::vector<uint32_t>>> tables;
    for (const auto& [made, table] : tables)
        if (made == format)
            return table.data();
    std::vector<uint32_t> table(65536);
    const PixelCodec codec(format);
    for (uint32_t v = 0; v < 65536; ++v)
        table[v] = codec.ToArgb(v);
    tables.emplace_back(format, std::move(table));
    return tables.back().second.data();
}

void CopyXrgbRow(const uint8_t* src, uint32_t* dst, int count)
{
    // One pass: reading the row once and writing it once costs about a copy; four pixels a step
    // where the processor has the vectors for it.
    int i = 0;
#if defined(__SSE2__)
    const __m128i keep = _mm_set1_epi32(0x00FFFFFF);
    for (; i + 4 <= count; i += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + static_cast<size_t>(i) * 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(four, keep));
    }
#endif
    for (; i < count; ++i) {
        uint32_t value;
        std::memcpy(&value, src + static_cast<size_t>(i) * 4, 4);
        dst[i] = value & 0x00FFFFFFu;
    }
}

#if defined(BRAKKEN_WIDE_XRGB)
namespace {

// Sixteen pixels a step: four at a time keeps the processor's stores the bottleneck, at about
// twice what a copy of the row takes; this runs at a copy's pace.
BRAKKEN_AVX2 void CopyXrgbRowAvx2(const uint8_t* src, uint32_t* dst, int count)
{
    const __m256i keep = _mm256_set1_epi32(0x00FFFFFF);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const uint8_t* from = src + static_cast<size_t>(i) * 4;
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_and_si256(low, keep));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8), _mm256_and_si256(high, keep));
    }
    for (; i + 8 <= count; i += 8) {
        const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + static_cast<size_t>(i) * 4));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_and_si256(eight, keep));
    }
    for (; i < count; ++i) {
        uint32_t value;
        std::memcpy(&value, src + static_cast<size_t>(i) * 4, 4);
        dst[i] = value & 0x00FFFFFFu;
    }
}

} // namespace
#endif

XrgbRowFunction WideCopyXrgbRow()
{
#if defined(BRAKKEN_WIDE_XRGB)
    static const XrgbRowFunction chosen = __builtin_cpu_supports("avx2") ? &CopyXrgbRowAvx2 : nullptr;
    return chosen;
#else
    return nullptr;
#endif
}

void ConvertRowToXrgb(const uint8_t* src, uint32_t* dst, int count, const PixelFormat& format, const uint32_t* palette)
{
    if ((format.dwFlags & DDPF_PALETTEINDEXED8) != 0) {
        for (int i = 0; i < count; ++i)
            dst[i] = palette ? palette[src[i]] & 0x00FFFFFFu : 0;
        return;
    }
    if (IsXrgb8888(format)) {
        // The window's own layout: the pixels go as they are, the unused top byte cleared.
        static const XrgbRowFunction row = WideCopyXrgbRow() ? WideCopyXrgbRow() : &CopyXrgbRow;
        row(src, dst, count);
        return;
    }
    if (format.dwRGBBitCount == 16) {
        const uint32_t* table = SixteenBitArgb(format);
        // Eight pixels at a time where the format allows, which spares a look-up a pixel in a
        // table larger than the processor's nearest caches.
        const SixteenBitReader reader(format);
        if (reader.usable) {
            reader.Read(src, count, dst, table, 0);
            return;
        }
        for (int i = 0; i < count; ++i, src += 2) {
            uint16_t raw;
            std::memcpy(&raw, src, 2);
            dst[i] = table[raw] & 0x00FFFFFFu;
        }
        return;
    }
    const int bytes = static_cast<int>(format.dwRGBBitCount / 8);
    const PixelCodec codec(format);
    for (int i = 0; i < count; ++i, src += bytes) {
        uint32_t raw = 0;
        std::memcpy(&raw, src, static_cast<size_t>(bytes > 4 ? 4 : bytes));
        dst[i] = codec.ToArgb(raw) & 0x00FFFFFFu;
    }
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
