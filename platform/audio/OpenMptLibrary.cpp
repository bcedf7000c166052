/*
 * Fills a table with the addresses of libopenmpt's functions and hands the same table to later
 * callers. LoadOpenMpt does the lookup for a given library name; OpenMpt passes it to KeptLibrary
 * as the loader, with the message for a missing library.
 */
#include "platform/audio/OpenMptLibrary.h"

namespace platform::audio {

std::unique_ptr<OpenMptLibrary> LoadOpenMpt(const char* soname, std::string* error)
{
    return LoadFunctions<OpenMptLibrary>(soname, error, [error](SharedLibrary& library, OpenMptLibrary& f) {
        // The chain stops at the first name not found, so `error` is about that one. A function
        // added to the struct needs its own line here, or its pointer stays null.
        return library.Find("openmpt_module_create_from_memory2", f.module_create_from_memory2, error)
            && library.Find("openmpt_module_destroy", f.module_destroy, error)
            && library.Find("openmpt_module_read_interleaved_stereo", f.module_read_interleaved_stereo, error)
            && library.Find("openmpt_module_set_position_seconds", f.module_set_position_seconds, error)
            && library.Find("openmpt_module_set_repeat_count", f.module_set_repeat_count, error)
            && library.Find("openmpt_module_get_num_orders", f.module_get_num_orders, error)
            && library.Find("openmpt_module_set_position_order_row", f.module_set_position_order_row, error)
            && library.Find("openmpt_module_set_render_param", f.module_set_render_param, error)
            && library.Find("openmpt_free_string", f.free_string, error)
            && library.Find("openmpt_log_func_silent", f.log_func_silent, error);
    });
}

const OpenMptLibrary* OpenMpt(std::string* error)
{
    return KeptLibrary(&LoadOpenMpt, "libopenmpt.so.0", "tracker modules are not played", error);
}

} // namespace platform::audio
