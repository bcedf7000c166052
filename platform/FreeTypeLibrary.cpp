/*
 * Binds the FreeType functions at run time: LoadFreeType fills the table, and Fontconfig's
 * counterpart here, FreeType, hands that loader to KeptLibrary.
 */
#include "platform/FreeTypeLibrary.h"

namespace platform {

std::unique_ptr<FreeTypeLibrary> LoadFreeType(const char* soname, std::string* error)
{
    return LoadFunctions<FreeTypeLibrary>(soname, error, [error](SharedLibrary& library, FreeTypeLibrary& f) {
        // Each pointer starts null and is set only by its lookup, so a new field needs a line in
        // this chain.
        return library.Find("FT_Init_FreeType", f.Init_FreeType, error)
            && library.Find("FT_New_Face", f.New_Face, error)
            && library.Find("FT_Set_Pixel_Sizes", f.Set_Pixel_Sizes, error)
            && library.Find("FT_Done_Face", f.Done_Face, error)
            && library.Find("FT_Set_Transform", f.Set_Transform, error)
            && library.Find("FT_Load_Char", f.Load_Char, error) && library.Find("FT_MulFix", f.MulFix, error);
    });
}

const FreeTypeLibrary* FreeType(std::string* error)
{
    return KeptLibrary(&LoadFreeType, "libfreetype.so.6", "system fonts are not drawn", error);
}

} // namespace platform
