#pragma once
// libopenmpt's functions the module decoder uses, opened when the first module is; the library
// (with the Vorbis and MP3 decoders it brings along) costs a start that plays no module nothing.
#include "platform/SharedLibrary.h"

#include <libopenmpt/libopenmpt.h>
#include <memory>
#include <string>

namespace platform::audio {

struct OpenMptLibrary {
    std::unique_ptr<SharedLibrary> library;
    decltype(&openmpt_module_create_from_memory2) module_create_from_memory2 = nullptr;
    decltype(&openmpt_module_destroy) module_destroy = nullptr;
    decltype(&openmpt_module_read_interleaved_stereo) module_read_interleaved_stereo = nullptr;
    decltype(&openmpt_module_set_position_seconds) module_set_position_seconds = nullptr;
    decltype(&openmpt_module_set_repeat_count) module_set_repeat_count = nullptr;
    decltype(&openmpt_module_get_num_orders) module_get_num_orders = nullptr;
    decltype(&openmpt_module_set_position_order_row) module_set_position_order_row = nullptr;
    decltype(&openmpt_module_set_render_param) module_set_render_param = nullptr;
    decltype(&openmpt_free_string) free_string = nullptr;
    decltype(&openmpt_log_func_silent) log_func_silent = nullptr;
};

// Null, with `error`, when the library or one of its functions is missing.
std::unique_ptr<OpenMptLibrary> LoadOpenMpt(const char* soname, std::string* error);
// The system's libopenmpt, loaded on the first call and kept; null (reported once) when missing.
const OpenMptLibrary* OpenMpt(std::string* error);

} // namespace platform::audio
