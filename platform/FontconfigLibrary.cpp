#include "platform/FontconfigLibrary.h"

namespace platform {

std::unique_ptr<FontconfigLibrary> LoadFontconfig(const char* soname, std::string* error)
{
    auto functions = std::make_unique<FontconfigLibrary>();
    functions->library = SharedLibrary::Open(soname, error);
    if (functions->library == nullptr)
        return nullptr;
    SharedLibrary& library = *functions->library;
    auto& f = *functions;
    const bool found = library.Find("FcInit", f.Init, error) && library.Find("FcFini", f.Fini, error)
        && library.Find("FcPatternCreate", f.PatternCreate, error)
        && library.Find("FcPatternAddString", f.PatternAddString, error)
        && library.Find("FcPatternAddInteger", f.PatternAddInteger, error)
        && library.Find("FcPatternAddBool", f.PatternAddBool, error)
        && library.Find("FcConfigSubstitute", f.ConfigSubstitute, error)
        && library.Find("FcDefaultSubstitute", f.DefaultSubstitute, error)
        && library.Find("FcFontMatch", f.FontMatch, error) && library.Find("FcPatternDestroy", f.PatternDestroy, error)
        && library.Find("FcPatternGetString", f.PatternGetString, error)
        && library.Find("FcPatternGetInteger", f.PatternGetInteger, error);
    return found ? std::move(functions) : nullptr;
}

const FontconfigLibrary* Fontconfig(std::string* error)
{
    return KeptLibrary(&LoadFontconfig, "libfontconfig.so.1", "system fonts are not drawn", error);
}

} // namespace platform
