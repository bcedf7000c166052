#pragma once
// libmpg123's functions the MP3 decoder uses, opened when the first MP3 stream is.
#include "platform/SharedLibrary.h"

#include <memory>
#include <mpg123.h>
#include <string>

namespace platform::audio {

struct Mpg123Library {
    std::unique_ptr<SharedLibrary> library;
    decltype(&mpg123_init) init = nullptr;
    decltype(&mpg123_new) create = nullptr;
    decltype(&mpg123_delete) destroy = nullptr;
    decltype(&mpg123_close) close = nullptr;
    decltype(&mpg123_param) param = nullptr;
    decltype(&mpg123_format_none) format_none = nullptr;
    decltype(&mpg123_format) format = nullptr;
    decltype(&mpg123_replace_reader_handle) replace_reader_handle = nullptr;
    decltype(&mpg123_open_handle) open_handle = nullptr;
    decltype(&mpg123_getformat) getformat = nullptr;
    decltype(&mpg123_read) read = nullptr;
    decltype(&mpg123_seek) seek = nullptr;
};

// Null, with `error`, when the library or one of its functions is missing.
std::unique_ptr<Mpg123Library> LoadMpg123(const char* soname, std::string* error);
// The system's libmpg123, loaded (and started) on the first call and kept; null when missing.
const Mpg123Library* Mpg123(std::string* error);

} // namespace platform::audio
