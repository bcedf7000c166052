#pragma once
// fontconfig's functions that choose the system fonts' faces, opened when the first system
// font is.
#include "platform/SharedLibrary.h"

#include <fontconfig/fontconfig.h>
#include <memory>
#include <string>

namespace platform {

struct FontconfigLibrary {
    std::unique_ptr<SharedLibrary> library;
    decltype(&FcInit) Init = nullptr;
    decltype(&FcFini) Fini = nullptr;
    decltype(&FcPatternCreate) PatternCreate = nullptr;
    decltype(&FcPatternAddString) PatternAddString = nullptr;
    decltype(&FcPatternAddInteger) PatternAddInteger = nullptr;
    decltype(&FcPatternAddBool) PatternAddBool = nullptr;
    decltype(&FcConfigSubstitute) ConfigSubstitute = nullptr;
    decltype(&FcDefaultSubstitute) DefaultSubstitute = nullptr;
    decltype(&FcFontMatch) FontMatch = nullptr;
    decltype(&FcPatternDestroy) PatternDestroy = nullptr;
    decltype(&FcPatternGetString) PatternGetString = nullptr;
    decltype(&FcPatternGetInteger) PatternGetInteger = nullptr;
};

// Null, with `error`, when the library or one of its functions is missing.
std::unique_ptr<FontconfigLibrary> LoadFontconfig(const char* soname, std::string* error);
// The system's libfontconfig, loaded on the first call and kept; null (reported once) when missing.
const FontconfigLibrary* Fontconfig(std::string* error);

} // namespace platform
