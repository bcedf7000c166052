// JPEG files through libjpeg's version 62 interface: greyscale and three-component images.
#include "engine/resources/ImageLib.h"

#include <csetjmp>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

namespace ImageLib {

namespace {

// `base` must stay the first member: libjpeg hands back a pointer to it, and ErrorExit casts that
// pointer to the whole struct to reach `exit`.
struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf exit;
};

// libjpeg requires that this handler does not return. The jump lands in the setjmp of
// DecodeGuarded, which then reports false.
void ErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->exit, 1);
}

// Replaces libjpeg's default, which prints to stderr; warnings about short files pass through here
// too.
void SilentMessage(j_common_ptr) { }

const JOCTET kFakeEndOfImage[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr) { }

// The whole file is the one block; asking for more means the data ended early: an empty file
// is an error, a short one a warning completed by an end-of-image marker.
boolean FillInputBuffer(j_decompress_ptr info)
{
    // The pointer is null here when Decode was given zero bytes. ERREXIT does not return, so the
    // marker below is supplied just for data that had a beginning.
    jpeg_source_mgr* src = info->src;
    if (src->next_input_byte == nullptr)
        ERREXIT(info, JERR_INPUT_EMPTY);
    WARNMS(info, JWRN_JPEG_EOF);
    src->next_input_byte = kFakeEndOfImage;
    src->bytes_in_buffer = 2;
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count)
{
    jpeg_source_mgr* src = info->src;
    if (count <= 0)
        return;
    // Each refill resets the pointer and supplies two marker bytes, so a skip past the end still
    // finishes. Skipping 10 with 4 left: the count goes to 6, 4, then 2, the loop ends, and the
    // last two bytes are consumed below.
    while (count > static_cast<long>(src->bytes_in_buffer)) {
        count -= static_cast<long>(src->bytes_in_buffer);
        (*src->fill_input_buffer)(info);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) { }

// Decodes into `result`; false on a libjpeg error (result may then hold a partial image).
bool Decode(jpeg_decompress_struct& info, const uint8_t* data, size_t size, Image*& result)
{
    // Memory from the permanent pool lives until jpeg_destroy_decompress, so the source manager
    // needs no release of its own on any path.
    jpeg_source_mgr* src = static_cast<jpeg_source_mgr*>(
        (*info.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&info), JPOOL_PERMANENT, sizeof(jpeg_source_mgr)));
    src->init_source = InitSource;
    src->fill_input_buffer = FillInputBuffer;
    src->skip_input_data = SkipInputData;
    src->resync_to_restart = jpeg_resync_to_restart;
    src->term_source = TermSource;
    src->next_input_byte = size > 0 ? data : nullptr;
    src->bytes_in_buffer = size;
    info.src = src;

    jpeg_read_header(&info, TRUE);
    // Four-component files, such as CMYK, stop here. Returning early without finishing is fine
    // because ReadJPEGImage destroys the decompressor either way.
    if (info.num_components != 1 && info.num_components != 3)
        return false;
    if (!IsAcceptableSize(info.image_width, info.image_height))
        return false;
#ifdef JCS_EXTENSIONS
    // Straight into 0xAARRGGBB words with an opaque alpha.
    info.out_color_space = JCS_EXT_BGRA;
#else
    info.out_color_space = info.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
#endif
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    // Stored in the caller's variable at once, so that an error during the scanlines leaves the
    // caller a pointer to delete. The pixels can stay uncleared since the loop below writes each
    // row.
    result = new Image(width, height, false);
#ifdef JCS_EXTENSIONS
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(result->mBits + static_cast<size_t>(info.output_scanline) * width);
        jpeg_read_scanlines(&info, &row, 1);
    }
#else
    JSAMPARRAY buffer = (*info.mem->alloc_sarray)(
        reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, width * info.output_components, 1);
    while (info.output_scanline < info.output_height) {
        uint32_t* out = result->mBits + static_cast<size_t>(info.output_scanline) * width;
        jpeg_read_scanlines(&info, buffer, 1);
        const JSAMPLE* s = buffer[0];
        for (int x = 0; x < width; ++x) {
            if (info.output_components == 1) {
                // The multiplication copies the grey value into all three colours: 0x80 becomes
                // 0x808080, and the pixel 0xFF808080.
                out[x] = 0xFF000000u | (uint32_t{s[x]} * 0x010101u);
            } else {
                out[x] = 0xFF000000u | (uint32_t{s[3 * x]} << 16) | (uint32_t{s[3 * x + 1]} << 8) | s[3 * x + 2];
            }
        }
    }
#endif
    jpeg_finish_decompress(&info);
    return true;
}

// The setjmp has its own function, whose frame stays active for as long as Decode runs. `result`
// lives in the caller's frame, so its value survives the jump. Decode must not own locals with
// destructors, because longjmp would skip them.
bool DecodeGuarded(jpeg_decompress_struct& info, ErrorManager& errors, const uint8_t* data, size_t size, Image*& result)
{
    if (setjmp(errors.exit))
        return false;
    return Decode(info, data, size, result);
}

} // namespace

Image* ReadJPEGImage(const uint8_t* data, size_t size)
{
    if (data == nullptr)
        return nullptr;
    jpeg_decompress_struct info;
    ErrorManager errors;
    // The error manager is attached before jpeg_create_decompress, which already reports through
    // it. jpeg_std_error fills in the defaults, so the two overrides have to follow it.
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ErrorExit;
    errors.base.output_message = SilentMessage;
    jpeg_create_decompress(&info);
    Image* result = nullptr;
    const bool ok = DecodeGuarded(info, errors, data, size, result);
    jpeg_destroy_decompress(&info);
    if (!ok) {
        // May be null, when decoding stopped before the allocation, or a partly filled image.
        delete result;
        return nullptr;
    }
    return result;
}

} // namespace ImageLib
