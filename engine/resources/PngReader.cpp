// PNG files through libpng: every colour type becomes 8-bit blue, green, red, alpha.
#include "engine/resources/ImageLib.h"

#include <csetjmp>
#include <cstring>
#include <png.h>
#include <vector>

namespace ImageLib {

namespace {

// Lives in ReadPNGImage and is handed to libpng by address, so it must outlive the decoding; pos
// never passes size.
struct MemorySource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    // Comparing length with what is left, rather than pos + length with size, cannot overflow.
    // png_error does not return: it ends in ErrorExit's jump.
    if (source->size - source->pos < length)
        png_error(png, "Read Error");
    std::memcpy(out, source->data + source->pos, length);
    source->pos += length;
}

void IgnoreWarning(png_structp, png_const_charp) { }

void ErrorExit(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// The decoding proper; false on any libpng error. `result` is set once the size is known, so
// the caller frees it after a failure.
bool Decode(png_structp png, png_infop info, MemorySource& source, Image*& result, std::vector<png_bytep>& rows)
{
    // setjmp returns 0 at first and 1 when ErrorExit jumps back here. The jump runs no
    // destructors, which is why the image pointer and the row vector belong to the caller.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &source, ReadFromMemory);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!IsAcceptableSize(width, height))
        return false;
    const int colorType = png_get_color_type(png, info);
    png_set_expand(png); // palettes, low bit depths and transparency to full colour with alpha
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Adds an opaque alpha byte only where the picture has no alpha after the expansion.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The rows are written straight into 4-byte pixels, so another row length would misplace or
    // overrun them; 10 pixels must give 40 bytes.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
        return false;
    result = new Image(static_cast<int>(width), static_cast<int>(height), false);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(result->mBits + static_cast<size_t>(y) * width);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

} // namespace

Image* ReadPNGImage(const uint8_t* data, size_t size)
{
    // The check looks at the signature without consuming it, so the source still starts at
    // position 0 for libpng.
    if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorExit, IgnoreWarning);
    if (png == nullptr)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    MemorySource source{data, size, 0};
    Image* result = nullptr;
    std::vector<png_bytep> rows;
    const bool ok = Decode(png, info, source, result, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        // An error after the allocation leaves a partly filled image here; before it, the pointer
        // is null and delete does nothing.
        delete result;
        return nullptr;
    }
    return result;
}

} // namespace ImageLib
