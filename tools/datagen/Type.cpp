// FreeType behind the generator's fonts and the lettering of its pictures.
#include "tools/datagen/Type.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

#ifndef DATAGEN_FONT_FOLDER
// Used only when the build defines no folder of its own; FaceFile adds the slash before the file
// name.
#define DATAGEN_FONT_FOLDER "/usr/share/fonts/truetype/dejavu"
#endif

namespace datagen {

// Opens one font at a fixed pixel size and turns characters into whole-pixel metrics and 8-bit
// coverage. Text is decoded from UTF-8 to code points first. Measuring and drawing then walk the
// string alike, adding each glyph's advance and the kerning to its successor, so a line measured
// beforehand fits where it is drawn.
std::string FaceFile(FaceName face)
{
    // Indexed by the enumerator's value, so the order must match FaceName: SansBold is 1 and picks
    // DejaVuSans-Bold.ttf.
    static const char* const kFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif.ttf",
        "DejaVuSerif-Bold.ttf", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"};
    return std::string(DATAGEN_FONT_FOLDER) + "/" + kFiles[static_cast<int>(face)];
}

Face::Face(FaceName face, int pixelSize)
{
    if (FT_Init_FreeType(&mLibrary) != 0)
        throw std::runtime_error("FreeType did not start");
    std::string file = FaceFile(face);
    if (FT_New_Face(mLibrary, file.c_str(), 0, &mFace) != 0) {
        // No destructor runs for a constructor that throws, so the library is released by hand.
        FT_Done_FreeType(mLibrary);
        throw std::runtime_error("cannot open the face " + file + " (install fonts-dejavu-core)");
    }
    FT_Set_Pixel_Sizes(mFace, 0, FT_UInt(pixelSize));
}

Face::~Face()
{
    FT_Done_Face(mFace);
    FT_Done_FreeType(mLibrary);
}

bool Face::Has(char32_t c) const { return FT_Get_Char_Index(mFace, FT_ULong(c)) != 0; }

Face::Glyph Face::Render(char32_t c) const
{
    Glyph g;
    // A character that fails to load yields an all-zero glyph, which draws nothing and leaves the
    // pen in place.
    if (FT_Load_Char(mFace, FT_ULong(c), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
        return g;
    FT_GlyphSlot slot = mFace->glyph;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int(slot->bitmap.width);
    g.height = int(slot->bitmap.rows);
    // Advances come in 64ths of a pixel; adding half a pixel rounds to the nearest: 600 gives 632
    // >> 6 = 9.
    g.advance = int((slot->advance.x + 32) >> 6);
    // Copied out without row padding, because FreeType reuses the slot at the next load and spaces
    // its rows by pitch, not width.
    g.coverage.resize(size_t(g.width) * g.height);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            g.coverage[size_t(y) * g.width + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    return g;
}

int Face::Kerning(char32_t left, char32_t right) const
{
    if (!FT_HAS_KERNING(mFace))
        return 0;
    FT_Vector k;
    if (FT_Get_Kerning(mFace, FT_Get_Char_Index(mFace, FT_ULong(left)), FT_Get_Char_Index(mFace, FT_ULong(right)),
            FT_KERNING_DEFAULT, &k)
        != 0)
        return 0;
    // Negative kerning is rounded on its magnitude, so both signs round alike: 32 gives 1 and -32
    // gives -1.
    return int(k.x >= 0 ? (k.x + 32) >> 6 : -((-k.x + 32) >> 6));
}

// Rounded up, so a fraction of a pixel still gets its row: 705 / 64 gives 12.
int Face::Ascender() const { return int((mFace->size->metrics.ascender + 63) >> 6); }
int Face::Descender() const { return int((-mFace->size->metrics.descender + 63) >> 6); }
int Face::LineHeight() const { return int((mFace->size->metrics.height + 63) >> 6); }

std::u32string Utf8ToUtf32(const std::string& text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // n counts the continuation bytes the lead byte announces; 0xC3 gives 1 and keeps its low
        // five bits.
        int n = c < 0x80 ? 0 : (c < 0xE0 ? 1 : (c < 0xF0 ? 2 : 3));
        char32_t v = n == 0 ? c : (c & (0x3F >> n));
        for (int k = 1; k <= n && i + k < text.size(); ++k)
            v = (v << 6) | (text[i + k] & 0x3F);
        out += v;
        i += size_t(n) + 1;
    }
    return out;
}

int TextWidth(const Face& face, const std::u32string& text)
{
    int w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        w += face.Render(text[i]).advance;
        if (i + 1 < text.size())
            w += face.Kerning(text[i], text[i + 1]);
    }
    return w;
}

int DrawText(Canvas& canvas, const Face& face, const std::u32string& text, float x, float y, const Rgba& color)
{
    float pen = x;
    for (size_t i = 0; i < text.size(); ++i) {
        Face::Glyph g = face.Render(text[i]);
        for (int gy = 0; gy < g.height; ++gy)
            for (int gx = 0; gx < g.width; ++gx) {
                float cov = g.coverage[size_t(gy) * g.width + gx] / 255.0f;
                if (cov > 0)
                    canvas.Blend(int(pen) + g.left + gx, int(y) - g.top + gy, color, cov);
            }
        pen += g.advance;
        if (i + 1 < text.size())
            pen += face.Kerning(text[i], text[i + 1]);
    }
    return int(pen);
}

} // namespace datagen
