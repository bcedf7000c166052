#pragma once
// Tremor's (libvorbisidec) functions the Ogg Vorbis decoders use, opened when the first Ogg
// stream is.
#include "platform/SharedLibrary.h"

#include <memory>
#include <string>
#include <tremor/ivorbisfile.h>

namespace platform::audio {

struct TremorLibrary {
    std::unique_ptr<SharedLibrary> library;
    decltype(&ov_open_callbacks) open_callbacks = nullptr;
    decltype(&ov_clear) clear = nullptr;
    decltype(&ov_info) info = nullptr;
    decltype(&ov_read) read = nullptr;
    decltype(&ov_pcm_seek) pcm_seek = nullptr;
    decltype(&ov_pcm_total) pcm_total = nullptr;
};

// Null, with `error`, when the library or one of its functions is missing.
std::unique_ptr<TremorLibrary> LoadTremor(const char* soname, std::string* error);
// The system's libvorbisidec, loaded on the first call and kept; null (reported once) when missing.
const TremorLibrary* Tremor(std::string* error);

} // namespace platform::audio
