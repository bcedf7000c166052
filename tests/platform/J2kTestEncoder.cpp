/*
 * Encodes 32-bit pixels as JPEG-2000 in memory through OpenJPEG. The pixels are split into one
 * plane for each component, and the encoder writes through stream callbacks into a byte string
 * that grows as needed. Any encoding step that fails makes the result empty, so a caller does not
 * get a partial file.
 */
#include "J2kTestEncoder.h"

#include <cstring>
#include <openjpeg.h>

namespace platform::test {

namespace {

// The position is kept apart from the size because the encoder may seek back and overwrite bytes
// already written.
struct Sink {
    std::string bytes;
    size_t position = 0;
};

// Grows only by what passes the end: with 10 bytes held and the position at 8, writing 4 replaces
// two and extends the string to 12.
OPJ_SIZE_T Write(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    if (sink->bytes.size() < sink->position + count)
        sink->bytes.resize(sink->position + count);
    std::memcpy(sink->bytes.data() + sink->position, buffer, count);
    sink->position += count;
    return count;
}

// Moves relative to the current position; a gap left past the end is filled with zero bytes by the
// resize.
OPJ_OFF_T Skip(OPJ_OFF_T count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    sink->position += static_cast<size_t>(count);
    if (sink->bytes.size() < sink->position)
        sink->bytes.resize(sink->position);
    return count;
}

// The offset counts from the start of the output, unlike the one for Skip.
OPJ_BOOL Seek(OPJ_OFF_T offset, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    sink->position = static_cast<size_t>(offset);
    if (sink->bytes.size() < sink->position)
        sink->bytes.resize(sink->position);
    return OPJ_TRUE;
}

void Quiet(const char*, void*) { }

} // namespace

std::string EncodeJpeg2000(const std::vector<uint32_t>& argb, int width, int height, int components, bool jp2)
{
    std::vector<opj_image_cmptparm_t> params(static_cast<size_t>(components));
    for (auto& p : params) {
        std::memset(&p, 0, sizeof p);
        // A step of 1 both ways gives every component the full picture size, with no subsampling;
        // the cleared offsets start it at 0, 0.
        p.dx = p.dy = 1;
        p.w = static_cast<OPJ_UINT32>(width);
        p.h = static_cast<OPJ_UINT32>(height);
        p.prec = 8;
        p.sgnd = 0;
    }
    opj_image_t* image = opj_image_create(
        static_cast<OPJ_UINT32>(components), params.data(), components == 1 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
    if (!image)
        return {};
    // The image's own extent is separate from the component sizes, and the encoder works from it.
    image->x1 = static_cast<OPJ_UINT32>(width);
    image->y1 = static_cast<OPJ_UINT32>(height);
    // Shifts for red, green, blue and alpha: 0xFF336699 gives 0x33, 0x66, 0x99 and 0xFF. A single
    // component uses shift 0, so its grey is 0x99.
    static const int kShift[4] = {16, 8, 0, 24};
    for (int c = 0; c < components; ++c)
        for (size_t i = 0; i < argb.size(); ++i)
            image->comps[c].data[i] = static_cast<OPJ_INT32>((argb[i] >> (components == 1 ? 0 : kShift[c])) & 0xFF);
    if (components == 4)
        image->comps[3].alpha = 1;

    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.numresolution = 1;
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0; // lossless
    parameters.cp_disto_alloc = 1;
    opj_codec_t* codec = opj_create_compress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    opj_set_info_handler(codec, Quiet, nullptr);
    opj_set_warning_handler(codec, Quiet, nullptr);
    opj_set_error_handler(codec, Quiet, nullptr);
    Sink sink;
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    opj_stream_set_write_function(stream, Write);
    opj_stream_set_skip_function(stream, Skip);
    opj_stream_set_seek_function(stream, Seek);
    // No release function is given, because the sink is a local that must outlive the stream.
    opj_stream_set_user_data(stream, &sink, nullptr);
    // The order is fixed, and the first failure skips the rest; the cleanup below runs either way.
    const bool ok = opj_setup_encoder(codec, &parameters, image) && opj_start_compress(codec, image, stream)
        && opj_encode(codec, stream) && opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    return ok ? sink.bytes : std::string();
}

} // namespace platform::test
