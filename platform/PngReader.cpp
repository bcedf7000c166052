/*
 * Decodes a PNG with libpng's simplified API: the header is read first for the size, then the
 * pixels go straight into a frame of that size.
 */
#include "platform/PngReader.h"

#include "platform/Paths.h"

#include <png.h>

namespace platform {

bool ReadPng(const std::string& utf8Path, FrameBuffer& out, std::string* error)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string path = MapUtf8Path(utf8Path);
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        if (error)
            *error = "cannot read the PNG picture " + utf8Path + ": " + image.message;
        return false;
    }
    // Blue, green, red, alpha in memory: 0xAARRGGBB in a little-endian 32-bit pixel.
    image.format = PNG_FORMAT_BGRA;
    // Decoded into a local frame, so a failed read leaves `out` as it was.
    FrameBuffer frame(static_cast<int>(image.width), static_cast<int>(image.height));
    // Row stride 0 means packed rows, width x 4 bytes each.
    if (!png_image_finish_read(&image, nullptr, frame.pixels.data(), 0, nullptr)) {
        if (error)
            *error = "cannot read the PNG picture " + utf8Path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    out = std::move(frame);
    return true;
}

} // namespace platform
