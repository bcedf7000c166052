// JPEG files: baseline RGB at quality 80, written atomically.
#include "engine/resources/ImageLib.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace ImageLib {

namespace {

constexpr int kQuality = 80;
constexpr size_t kBlock = 4096;

// `base` must stay first, since the callbacks cast libjpeg's `dest` pointer back to this struct.
// Output collects in `buffer` and moves to `bytes` one block at a time; `bytes` belongs to the
// caller of EncodeJPEGImage.
struct Destination {
    jpeg_destination_mgr base;
    std::string* bytes;
    std::vector<JOCTET> buffer;
};

struct WriteErrorManager {
    jpeg_error_mgr base;
    jmp_buf exit;
};

void WriteErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<WriteErrorManager*>(info->err)->exit, 1); }
void WriteSilentMessage(j_common_ptr) { }

void InitDestination(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<Destination*>(info->dest);
    dest->base.next_output_byte = dest->buffer.data();
    dest->base.free_in_buffer = dest->buffer.size();
}

// Called when the block is full. The whole buffer is appended without consulting free_in_buffer,
// which libjpeg does not keep up to date at this point; returning TRUE lets compression go on.
boolean EmptyOutputBuffer(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<Destination*>(info->dest);
    dest->bytes->append(reinterpret_cast<const char*>(dest->buffer.data()), dest->buffer.size());
    dest->base.next_output_byte = dest->buffer.data();
    dest->base.free_in_buffer = dest->buffer.size();
    return TRUE;
}

// Appends the last, partly filled block: with 1000 of the 4096 bytes still free, 3096 are added.
// jpeg_finish_compress calls this, so without that call the tail of the file would be lost.
void TermDestination(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<Destination*>(info->dest);
    dest->bytes->append(
        reinterpret_cast<const char*>(dest->buffer.data()), dest->buffer.size() - dest->base.free_in_buffer);
}

// `row` is passed in so that no object with a destructor is created between the setjmp and a
// longjmp from WriteErrorExit. It must hold three samples per pixel of width.
bool Encode(jpeg_compress_struct& info, WriteErrorManager& errors, const Image* image, std::vector<JSAMPLE>& row)
{
    if (setjmp(errors.exit))
        return false;
    info.image_width = static_cast<JDIMENSION>(image->mWidth);
    info.image_height = static_cast<JDIMENSION>(image->mHeight);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Reads in_color_space, so that has to be set first. It also installs default quantization
    // tables, so the quality must be set after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const uint32_t* src = image->mBits + static_cast<size_t>(info.next_scanline) * image->mWidth;
        for (int x = 0; x < image->mWidth; ++x) {
            // The casts keep the low byte and the alpha is dropped: 0xFF336699 gives 0x33, 0x66,
            // 0x99.
            row[3 * x] = static_cast<JSAMPLE>(src[x] >> 16);
            row[3 * x + 1] = static_cast<JSAMPLE>(src[x] >> 8);
            row[3 * x + 2] = static_cast<JSAMPLE>(src[x]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

// Clears `bytes` first, then fills it through the destination callbacks. When it returns false
// after compression has started, `bytes` may hold part of a file and must not be used.
bool EncodeJPEGImage(const Image* image, std::string& bytes)
{
    bytes.clear();
    if (image == nullptr || image->mBits == nullptr || image->mWidth <= 0 || image->mHeight <= 0)
        return false;
    jpeg_compress_struct info;
    WriteErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = WriteErrorExit;
    errors.base.output_message = WriteSilentMessage;
    jpeg_create_compress(&info);
    Destination dest;
    dest.base.init_destination = InitDestination;
    dest.base.empty_output_buffer = EmptyOutputBuffer;
    dest.base.term_destination = TermDestination;
    dest.bytes = &bytes;
    // Must be sized before Encode runs, because InitDestination hands this storage to libjpeg when
    // compression starts.
    dest.buffer.resize(kBlock);
    info.dest = &dest.base;
    std::vector<JSAMPLE> row(static_cast<size_t>(image->mWidth) * 3);
    const bool ok = Encode(info, errors, image, row);
    jpeg_destroy_compress(&info);
    return ok;
}

// The image is encoded completely in memory first, so a failed encoding never touches the file on
// disk.
bool WriteJPEGImage(const std::string& fileName, const Image* image)
{
    std::string bytes;
    return EncodeJPEGImage(image, bytes) && platform::WriteFileAtomically(platform::MapPath(fileName), bytes);
}

} // namespace ImageLib
