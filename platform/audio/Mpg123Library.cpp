#include "platform/audio/Mpg123Library.h"

// The header may rename the functions that take file offsets (a suffix for large-file builds):
// each is looked up by the name it has after that renaming.
#define MPG123_SYMBOL(name) MPG123_SYMBOL_TEXT(name)
#define MPG123_SYMBOL_TEXT(name) #name

namespace platform::audio {

std::unique_ptr<Mpg123Library> LoadMpg123(const char* soname, std::string* error)
{
    return LoadFunctions<Mpg123Library>(soname, error, [error](SharedLibrary& library, Mpg123Library& f) {
        return library.Find(MPG123_SYMBOL(mpg123_init), f.init, error)
            && library.Find(MPG123_SYMBOL(mpg123_new), f.create, error)
            && library.Find(MPG123_SYMBOL(mpg123_delete), f.destroy, error)
            && library.Find(MPG123_SYMBOL(mpg123_close), f.close, error)
            && library.Find(MPG123_SYMBOL(mpg123_param), f.param, error)
            && library.Find(MPG123_SYMBOL(mpg123_format_none), f.format_none, error)
            && library.Find(MPG123_SYMBOL(mpg123_format), f.format, error)
            && library.Find(MPG123_SYMBOL(mpg123_replace_reader_handle), f.replace_reader_handle, error)
            && library.Find(MPG123_SYMBOL(mpg123_open_handle), f.open_handle, error)
            && library.Find(MPG123_SYMBOL(mpg123_getformat), f.getformat, error)
            && library.Find(MPG123_SYMBOL(mpg123_read), f.read, error)
            && library.Find(MPG123_SYMBOL(mpg123_seek), f.seek, error);
    });
}

const Mpg123Library* Mpg123(std::string* error)
{
    const Mpg123Library* library = KeptLibrary(&LoadMpg123, "libmpg123.so.0", "MP3 streams are not played", error);
    // Once per process, before the first decoder (the static's start runs once, under a lock).
    static const bool started = library != nullptr && library->init() == MPG123_OK;
    if (library != nullptr && !started && error != nullptr)
        *error = "cannot start the MP3 decoder";
    return started ? library : nullptr;
}

} // namespace platform::audio
