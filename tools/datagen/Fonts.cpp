// Bitmap fonts: every character of Windows-1251 (player names may use any of them) drawn from
// the DejaVu faces into a white atlas whose alpha is the coverage, so the skin's colours tint it;
// a blurred twin of the atlas is the shadow layer. The description is UTF-16 with a byte-order
// mark and names its pictures without extension, relative to its own folder.
#include "tools/datagen/Areas.h"

#include <map>
#include <sstream>

namespace datagen {

const std::vector<FontSpec>& FontTable()
{
    static const std::vector<FontSpec> kFonts = {
        {"font/title", "title", FaceName::SerifBold, 26, true}, {"font/menu", "menu", FaceName::SerifBold, 27, true},
        {"font/welcome", "welcome", FaceName::Serif, 22, true}, {"font/button", "button", FaceName::SansBold, 15, true},
        {"font/text", "text", FaceName::Sans, 15, false}, {"font/small", "small", FaceName::Sans, 11, false},
        // The scenario pages set their story in it too, so it is a book's face, not a terminal's.
        {"DebugFont", "debug", FaceName::Serif, 14, false},
        {"font/debug-bold", "debug-bold", FaceName::MonoBold, 12, false},
        {"font/object-title", "object-title", FaceName::Serif, 14, true}, // the objects' titles, debug view
        {"font/task", "task", FaceName::SansBold, 12, false}, // the panel's task lines, five high
    };
    return kFonts;
}

std::string FontPath(const std::string& id)
{
    for (const FontSpec& f : FontTable())
        if (id == f.id)
            return std::string("fonts/") + f.file + ".txt";
    throw std::runtime_error("no font " + id);
}

namespace {

std::vector<char32_t> Windows1251()
{
    static const char16_t kHigh[64] = {0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030,
        0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490,
        0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
        0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};
    std::vector<char32_t> chars;
    for (char32_t c = 0x20; c < 0x7F; ++c)
        chars.push_back(c);
    for (char16_t c : kHigh)
        if (c != 0)
            chars.push_back(c);
    for (char32_t c = 0x0410; c <= 0x044F; ++c)
        chars.push_back(c);
    return chars;
}

// A character as a quoted value of the description language.
std::u32string Quoted(char32_t c)
{
    if (c == U'"')
        return U"'\"'";
    if (c == U'\\')
        return U"\"\\\\\"";
    return std::u32string(U"\"") + c + U"\"";
}

std::u32string Ascii(const std::string& s) { return std::u32string(s.begin(), s.end()); }

std::string Utf16LeWithBom(const std::u32string& text)
{
    std::string out = "\xFF\xFE";
    for (char32_t c : text) {
        if (c == U'\n') {
            out += '\r';
            out += '\0';
        }
        out += char(c & 0xFF);
        out += char((c >> 8) & 0xFF);
    }
    return out;
}

struct Placed {
    char32_t c;
    Face::Glyph glyph;
    int x = 0, y = 0; // bitmap's top-left in the atlas
};

void MakeFont(Area& area, const FontSpec& spec)
{
    Face face(spec.face, spec.pixelSize);
    const int pad = spec.shadow ? 3 : 1;
    const int atlasWidth = spec.pixelSize > 14 ? 512 : 256;
    std::vector<Placed> placed;
    int x = pad, y = pad, rowHeight = 0;
    for (char32_t c : Windows1251()) {
        Placed p{c, face.Render(c)};
        if (!face.Has(c))
            p.glyph = face.Render(U'?');
        if (x + p.glyph.width + pad > atlasWidth) {
            x = pad;
            y += rowHeight + 2 * pad + 1;
            rowHeight = 0;
        }
        p.x = x;
        p.y = y;
        x += p.glyph.width + 2 * pad + 1;
        rowHeight = std::max(rowHeight, p.glyph.height);
        placed.push_back(std::move(p));
    }
    int atlasHeight = (y + rowHeight + pad + 3) / 4 * 4;
    Canvas atlas(atlasWidth, atlasHeight);
    for (const Placed& p : placed)
        for (int gy = 0; gy < p.glyph.height; ++gy)
            for (int gx = 0; gx < p.glyph.width; ++gx) {
                float cov = p.glyph.coverage[size_t(gy) * p.glyph.width + gx] / 255.0f;
                if (cov > 0)
                    atlas.At(p.x + gx, p.y + gy) = {1, 1, 1, cov};
            }
    std::string base = spec.file;
    area.Picture("fonts/" + base + "-atlas", atlas);
    if (spec.shadow) {
        Canvas shadow = atlas.Blurred(1.2f);
        shadow.ForEach([](int, int, Rgba& px) {
            if (px.a > 0)
                px = {1, 1, 1, std::min(1.0f, px.a * 1.4f)};
        });
        area.Picture("fonts/" + base + "-shadow", shadow);
    }

    const int ascent = face.Ascender();
    std::u32string chars, faceRects, faceOffsets, widths, shadowRects, shadowOffsets;
    for (const Placed& p : placed) {
        chars += Quoted(p.c) + U" ";
        const Face::Glyph& g = p.glyph;
        bool empty = g.width == 0 || g.height == 0;
        std::ostringstream r, o, w, sr, so;
        if (empty)
            r << "(0 0 0 0) ";
        else
            r << "(" << p.x << " " << p.y << " " << g.width << " " << g.height << ") ";
        o << "(" << g.left << " " << ascent - g.top << ") ";
        w << g.advance << " ";
        if (empty)
            sr << "(0 0 0 0) ";
        else
            sr << "(" << p.x - pad << " " << p.y - pad << " " << g.width + 2 * pad << " " << g.height + 2 * pad << ") ";
        // The shadow falls down and to the right of the face by a tenth of the size.
        int drop = std::max(1, spec.pixelSize / 10);
        so << "(" << g.left - pad + drop << " " << ascent - g.top - pad + drop << ") ";
        faceRects += Ascii(r.str());
        faceOffsets += Ascii(o.str());
        widths += Ascii(w.str());
        shadowRects += Ascii(sr.str());
        shadowOffsets += Ascii(so.str());
    }
    std::u32string kernPairs, kernValues;
    int kerned = 0;
    for (char32_t a = 0x21; a < 0x7F; ++a)
        for (char32_t b = 0x21; b < 0x7F; ++b) {
            int k = face.Kerning(a, b);
            if (k == 0 || a == U'"' || b == U'"' || a == U'\\' || b == U'\\')
                continue;
            kernPairs += U"\"" + std::u32string(1, a) + std::u32string(1, b) + U"\" ";
            kernValues += Ascii(std::to_string(std::max(-128, std::min(127, k))) + " ");
            ++kerned;
        }

    std::u32string d;
    d += Ascii("# Brakken sample font \"" + std::string(spec.id)
        + "\": " + FaceFile(spec.face).substr(FaceFile(spec.face).rfind('/') + 1) + ", "
        + std::to_string(spec.pixelSize) + " pixels, Windows-1251.\n");
    d += Ascii("SetDefaultPointSize " + std::to_string(spec.pixelSize) + ";\n");
    d += U"CreateLayer Main;\n";
    d += Ascii("LayerSetImage Main \"" + base + "-atlas\";\n");
    d += Ascii("LayerSetAscent Main " + std::to_string(ascent) + ";\n");
    d += Ascii("LayerSetLineSpacingOffset Main "
        + std::to_string(face.LineHeight() - face.Ascender() - face.Descender()) + ";\n");
    // Offsets before the map: the layer's height is measured when the map is set.
    d += U"LayerSetCharOffsets Main (" + chars + U")\n  (" + faceOffsets + U");\n";
    d += U"LayerSetImageMap Main (" + chars + U")\n  (" + faceRects + U");\n";
    d += U"LayerSetCharWidths Main (" + chars + U")\n  (" + widths + U");\n";
    if (kerned > 0)
        d += U"LayerSetKerningPairs Main (" + kernPairs + U")\n  (" + kernValues + U");\n";
    if (spec.shadow) {
        d += U"CreateLayerFrom Shadow Main;\n";
        d += Ascii("LayerSetImage Shadow \"" + base + "-shadow\";\n");
        d += U"LayerSetCharOffsets Shadow (" + chars + U")\n  (" + shadowOffsets + U");\n";
        d += U"LayerSetImageMap Shadow (" + chars + U")\n  (" + shadowRects + U");\n";
        d += U"LayerSetColorMult Shadow (0 0 0 0.75);\n";
        d += U"LayerSetBaseOrder Shadow -1;\n";
    }
    area.File("fonts/" + base + ".txt", Utf16LeWithBom(d));
}

} // namespace

void GenerateFonts(Area& area)
{
    ManifestSection section{"Common", "data", {}};
    for (const FontSpec& spec : FontTable()) {
        MakeFont(area, spec);
        section.resources.push_back({Resource::Font, spec.id, FontPath(spec.id), {}});
    }
    // Fonts hold the language's letters, so they are declared in the language's manifest.
    area.languageResources.push_back(std::move(section));
}

} // namespace datagen
