#pragma once
// The DejaVu faces through FreeType: glyph coverage, metrics and kerning in pixels.
#include "tools/datagen/Canvas.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace datagen {

// The six faces of fonts-dejavu-core.
enum class FaceName { Sans, SansBold, Serif, SerifBold, Mono, MonoBold };
std::string FaceFile(FaceName face);

class Face {
public:
    Face(FaceName face, int pixelSize);
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    struct Glyph {
        int left = 0, top = 0; // bitmap origin relative to the pen on the baseline (top: up is positive)
        int width = 0, height = 0;
        int advance = 0;
        std::vector<uint8_t> coverage;
    };
    bool Has(char32_t c) const;
    Glyph Render(char32_t c) const;
    int Kerning(char32_t left, char32_t right) const;
    int Ascender() const;
    int Descender() const; // positive, below the baseline
    int LineHeight() const;

private:
    FT_Library mLibrary = nullptr;
    FT_Face mFace = nullptr;
};

std::u32string Utf8ToUtf32(const std::string& text);
int TextWidth(const Face& face, const std::u32string& text);
// Draws a text line in one colour with its baseline at y; returns the pen's end.
int DrawText(Canvas& canvas, const Face& face, const std::u32string& text, float x, float y, const Rgba& color);

} // namespace datagen
