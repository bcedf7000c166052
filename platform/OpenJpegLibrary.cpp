/*
 * Binds the OpenJPEG decoder functions by exported name at run time and keeps the loaded table for
 * reuse. OpenJpeg hands LoadOpenJpeg to KeptLibrary as the loader, and LoadOpenJpeg gives
 * LoadFunctions the lambda that fills the table. The header supplies only the function types here;
 * the addresses come from the library that is opened.
 */
#include "platform/OpenJpegLibrary.h"

namespace platform {

std::unique_ptr<OpenJpegLibrary> LoadOpenJpeg(const char* soname, std::string* error)
{
    // The && chain stops at the first name that is not found, leaving the later pointers null. A
    // function added to the struct needs its own Find here, or its pointer stays null although
    // loading succeeds.
    return LoadFunctions<OpenJpegLibrary>(soname, error, [error](SharedLibrary& library, OpenJpegLibrary& f) {
        return library.Find("opj_create_decompress", f.create_decompress, error)
            && library.Find("opj_decode", f.decode, error) && library.Find("opj_destroy_codec", f.destroy_codec, error)
            && library.Find("opj_end_decompress", f.end_decompress, error)
            && library.Find("opj_image_destroy", f.image_destroy, error)
            && library.Find("opj_read_header", f.read_header, error)
            && library.Find("opj_set_default_decoder_parameters", f.set_default_decoder_parameters, error)
            && library.Find("opj_set_error_handler", f.set_error_handler, error)
            && library.Find("opj_set_info_handler", f.set_info_handler, error)
            && library.Find("opj_set_warning_handler", f.set_warning_handler, error)
            && library.Find("opj_setup_decoder", f.setup_decoder, error)
            && library.Find("opj_stream_create", f.stream_create, error)
            && library.Find("opj_stream_destroy", f.stream_destroy, error)
            && library.Find("opj_stream_set_read_function", f.stream_set_read_function, error)
            && library.Find("opj_stream_set_seek_function", f.stream_set_seek_function, error)
            && library.Find("opj_stream_set_skip_function", f.stream_set_skip_function, error)
            && library.Find("opj_stream_set_user_data", f.stream_set_user_data, error)
            && library.Find("opj_stream_set_user_data_length", f.stream_set_user_data_length, error);
    });
}

const OpenJpegLibrary* OpenJpeg(std::string* error)
{
    // The soname ends in the ABI number, which keeps a library with another, incompatible
    // interface from being opened.
    return KeptLibrary(&LoadOpenJpeg, "libopenjp2.so.7", "JPEG-2000 pictures are not read", error);
}

} // namespace platform
