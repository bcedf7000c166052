/*
 * Turns a frame into PNG bytes in memory and writes them to disk in one step. EncodePng packs the
 * pixels to three bytes each and runs libpng twice, once to learn the size and once to fill the
 * buffer; WritePng touches the disk only after that has succeeded.
 */
#include "platform/PngWriter.h"

#include "platform/AtomicFile.h"

#include <png.h>
#include <vector>

namespace platform {

bool EncodePng(const FrameView& frame, std::string& bytes, std::string* error)
{
    if (!frame.IsValid()) {
        if (error)
            *error = "cannot encode an empty or malformed picture as PNG";
        return false;
    }
    // Rows are packed without padding: 800 pixels take 2400 bytes.
    const size_t stride = static_cast<size_t>(frame.width) * 3;
    std::vector<uint8_t> rgb(stride * static_cast<size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y) {
        const uint32_t* row = frame.Row(y);
        uint8_t* out = rgb.data() + stride * static_cast<size_t>(y);
        // The top byte is dropped: 0x00112233 becomes the bytes 11 22 33.
        for (int x = 0; x < frame.width; ++x) {
            *out++ = static_cast<uint8_t>(row[x] >> 16);
            *out++ = static_cast<uint8_t>(row[x] >> 8);
            *out++ = static_cast<uint8_t>(row[x]);
        }
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.width);
    image.height = static_cast<png_uint_32>(frame.height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes nothing and only stores the size needed in `size`.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), static_cast<png_int_32>(stride), nullptr)) {
        if (error)
            *error = std::string("PNG encoding failed: ") + image.message;
        png_image_free(&image);
        return false;
    }
    bytes.assign(size, '\0');
    if (!png_image_write_to_memory(
            &image, bytes.data(), &size, 0, rgb.data(), static_cast<png_int_32>(stride), nullptr)) {
        if (error)
            *error = std::string("PNG encoding failed: ") + image.message;
        png_image_free(&image);
        return false;
    }
    // The second call sets `size` to the bytes really written.
    bytes.resize(size);
    png_image_free(&image);
    return true;
}

bool WritePng(const FrameView& frame, const std::string& utf8Path, std::string* error)
{
    std::string bytes;
    std::string why;
    // The reason goes to a local string first so that the path can be put before it.
    if (!EncodePng(frame, bytes, &why)) {
        if (error)
            *error = "\"" + utf8Path + "\": " + why;
        return false;
    }
    return WriteFileAtomically(utf8Path, bytes, error);
}

} // namespace platform
