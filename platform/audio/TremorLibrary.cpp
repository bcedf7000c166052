/*
 * Looks up Tremor's functions in the system library and keeps the table for later callers.
 * LoadTremor opens the library and fills the table; Tremor runs it through KeptLibrary.
 */
#include "platform/audio/TremorLibrary.h"

namespace platform::audio {

std::unique_ptr<TremorLibrary> LoadTremor(const char* soname, std::string* error)
{
    auto functions = std::make_unique<TremorLibrary>();
    functions->library = SharedLibrary::Open(soname, error);
    if (functions->library == nullptr)
        return nullptr;
    SharedLibrary& library = *functions->library;
    auto& f = *functions;
    const bool found = library.Find("ov_open_callbacks", f.open_callbacks, error)
        && library.Find("ov_clear", f.clear, error) && library.Find("ov_info", f.info, error)
        && library.Find("ov_read", f.read, error) && library.Find("ov_pcm_seek", f.pcm_seek, error)
        && library.Find("ov_pcm_total", f.pcm_total, error);
    // After a missing name the half-filled table is destroyed on return, along with the
    // SharedLibrary it owns, so callers never see null members.
    return found ? std::move(functions) : nullptr;
}

const TremorLibrary* Tremor(std::string* error)
{
    return KeptLibrary(&LoadTremor, "libvorbisidec.so.1", "Ogg Vorbis streams are not played", error);
}

} // namespace platform::audio
