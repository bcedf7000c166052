#pragma once
// FreeType's functions the system fonts use, opened when the first system font is.
#include "platform/SharedLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <memory>
#include <string>

namespace platform {

struct FreeTypeLibrary {
    std::unique_ptr<SharedLibrary> library;
    decltype(&FT_Init_FreeType) Init_FreeType = nullptr;
    decltype(&FT_New_Face) New_Face = nullptr;
    decltype(&FT_Set_Pixel_Sizes) Set_Pixel_Sizes = nullptr;
    decltype(&FT_Done_Face) Done_Face = nullptr;
    decltype(&FT_Set_Transform) Set_Transform = nullptr;
    decltype(&FT_Load_Char) Load_Char = nullptr;
    decltype(&FT_MulFix) MulFix = nullptr;
};

// Null, with `error`, when the library or one of its functions is missing.
std::unique_ptr<FreeTypeLibrary> LoadFreeType(const char* soname, std::string* error);
// The system's libfreetype, loaded on the first call and kept; null (reported once) when missing.
const FreeTypeLibrary* FreeType(std::string* error);

} // namespace platform
