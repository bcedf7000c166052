#pragma once
// OpenJPEG's functions the JPEG-2000 codec uses, opened when the first such picture is read.
#include "platform/SharedLibrary.h"

#include <memory>
#include <openjpeg.h>
#include <string>

namespace platform {

struct OpenJpegLibrary {
    std::unique_ptr<SharedLibrary> library;
    decltype(&opj_create_decompress) create_decompress = nullptr;
    decltype(&opj_decode) decode = nullptr;
    decltype(&opj_destroy_codec) destroy_codec = nullptr;
    decltype(&opj_end_decompress) end_decompress = nullptr;
    decltype(&opj_image_destroy) image_destroy = nullptr;
    decltype(&opj_read_header) read_header = nullptr;
    decltype(&opj_set_default_decoder_parameters) set_default_decoder_parameters = nullptr;
    decltype(&opj_set_error_handler) set_error_handler = nullptr;
    decltype(&opj_set_info_handler) set_info_handler = nullptr;
    decltype(&opj_set_warning_handler) set_warning_handler = nullptr;
    decltype(&opj_setup_decoder) setup_decoder = nullptr;
    decltype(&opj_stream_create) stream_create = nullptr;
    decltype(&opj_stream_destroy) stream_destroy = nullptr;
    decltype(&opj_stream_set_read_function) stream_set_read_function = nullptr;
    decltype(&opj_stream_set_seek_function) stream_set_seek_function = nullptr;
    decltype(&opj_stream_set_skip_function) stream_set_skip_function = nullptr;
    decltype(&opj_stream_set_user_data) stream_set_user_data = nullptr;
    decltype(&opj_stream_set_user_data_length) stream_set_user_data_length = nullptr;
};

// Null, with `error`, when the library or one of its functions is missing.
std::unique_ptr<OpenJpegLibrary> LoadOpenJpeg(const char* soname, std::string* error);
// The system's libopenjp2, loaded on the first call and kept; null (reported once) when missing.
const OpenJpegLibrary* OpenJpeg(std::string* error);

} // namespace platform
