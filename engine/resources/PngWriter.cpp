// PNG files: 8-bit RGB with alpha, written atomically.
#include "engine/resources/ImageLib.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <csetjmp>
#include <png.h>
#include <vector>

namespace ImageLib {

namespace {

// libpng hands over the file in pieces; appending them in order builds it whole in the caller's
// string.
void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) { }

void WriteErrorExit(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void WriteIgnoreWarning(png_structp, png_const_charp) { }

bool Encode(png_structp png, png_infop info, const Image* image, std::string& bytes)
{
    // An error in a libpng call below comes back here as a second, non-zero return.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &bytes, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image->mWidth), static_cast<png_uint_32>(image->mHeight), 8,
        PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_8 significant{};
    significant.red = significant.green = significant.blue = significant.alpha = 8;
    png_set_sBIT(png, info, &significant);
    png_write_info(png, info);
    png_set_bgr(png); // the pixels are blue, green, red, alpha in memory
    // Row 0 goes first; the rows lie one after another without padding, mWidth four-byte pixels
    // each.
    for (int y = 0; y < image->mHeight; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(image->mBits + static_cast<size_t>(y) * image->mWidth));
    png_write_end(png, info);
    return true;
}

} // namespace

bool EncodePNGImage(const Image* image, std::string& bytes)
{
    // Cleared first, so the result never follows old content. After a failed encode it may hold
    // part of a file, so use it only when the return is true.
    bytes.clear();
    if (image == nullptr || image->mBits == nullptr || image->mWidth <= 0 || image->mHeight <= 0)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, WriteErrorExit, WriteIgnoreWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    // Without an info struct the encoding is skipped, but the write struct is still freed below.
    const bool ok = info != nullptr && Encode(png, info, image, bytes);
    png_destroy_write_struct(&png, &info);
    return ok;
}

bool WritePNGImage(const std::string& fileName, const Image* image)
{
    std::string bytes;
    // The picture is encoded in memory first, so a failed encode returns before anything is
    // written.
    return EncodePNGImage(image, bytes) && platform::WriteFileAtomically(platform::MapPath(fileName), bytes);
}

} // namespace ImageLib
