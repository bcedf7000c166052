/*
 * Binds the fontconfig functions at run time, so a system without the library can still start the
 * program. LoadFontconfig fills the function table from a named library, and Fontconfig passes
 * that loader to KeptLibrary for the shared instance.
 */
#include "platform/FontconfigLibrary.h"

namespace platform {

std::unique_ptr<FontconfigLibrary> LoadFontconfig(const char* soname, std::string* error)
{
    return LoadFunctions<FontconfigLibrary>(soname, error, [error](SharedLibrary& library, FontconfigLibrary& f) {
        // The chain stops at the first lookup that fails. A function added to the struct needs its
        // lookup here too, or its pointer stays null.
        return library.Find("FcInit", f.Init, error) && library.Find("FcFini", f.Fini, error)
            && library.Find("FcPatternCreate", f.PatternCreate, error)
            && library.Find("FcPatternAddString", f.PatternAddString, error)
            && library.Find("FcPatternAddInteger", f.PatternAddInteger, error)
            && library.Find("FcPatternAddBool", f.PatternAddBool, error)
            && library.Find("FcConfigSubstitute", f.ConfigSubstitute, error)
            && library.Find("FcDefaultSubstitute", f.DefaultSubstitute, error)
            && library.Find("FcFontMatch", f.FontMatch, error)
            && library.Find("FcPatternDestroy", f.PatternDestroy, error)
            && library.Find("FcPatternGetString", f.PatternGetString, error)
            && library.Find("FcPatternGetInteger", f.PatternGetInteger, error);
    });
}

const FontconfigLibrary* Fontconfig(std::string* error)
{
    return KeptLibrary(&LoadFontconfig, "libfontconfig.so.1", "system fonts are not drawn", error);
}

} // namespace platform
