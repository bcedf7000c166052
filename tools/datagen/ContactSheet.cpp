// The contact sheet: thumbnails over a checkerboard (so transparency shows), each with its path.
#include "tools/datagen/ContactSheet.h"

#include "tools/datagen/Type.h"

#include <algorithm>

namespace datagen {

// Composes PNG sheets on which many pictures can be compared at once. One function sorts its
// pictures by path, reserves a strip for the previews and fills a grid of fixed cells below it,
// with each thumbnail, its path and its size centred. The other takes a sheet as a canvas, scales
// level scenes to one common width and puts them in a band above it. Both work out the layout
// first, because the canvas is created at its final size.
void WriteContactSheet(
    const std::filesystem::path& file, std::vector<PictureNote> pictures, const std::vector<Canvas>& previews)
{
    std::sort(
        pictures.begin(), pictures.end(), [](const PictureNote& a, const PictureNote& b) { return a.path < b.path; });
    const int cellW = 190, cellH = 138, columns = 8;
    // Rounds up, so 9 pictures take (9 + 7) / 8 = 2 rows and none take 0.
    int rows = int((pictures.size() + columns - 1) / columns);
    int top = 0;
    for (const Canvas& p : previews)
        top = std::max(top, p.Height() + 16);
    Canvas sheet(cellW * columns, top + cellH * rows + 8, Hex(0x1A1C24));
    int px = 8;
    for (const Canvas& p : previews) {
        sheet.Draw(p, px, 8);
        px += p.Width() + 16;
    }
    Face label(FaceName::Sans, 10);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const PictureNote& p = pictures[i];
        int cx = int(i % columns) * cellW, cy = top + int(i / columns) * cellH;
        int tx = cx + (cellW - p.thumbnail.Width()) / 2, ty = cy + 6 + (104 - p.thumbnail.Height()) / 2;
        for (int y = 0; y < p.thumbnail.Height(); ++y)
            for (int x = 0; x < p.thumbnail.Width(); ++x) {
                // Squares of 6 pixels counted from the thumbnail's own corner, painted first so
                // that they show only through its transparent parts.
                bool dark = ((x / 6) + (y / 6)) % 2 == 0;
                sheet.At(tx + x, ty + y) = dark ? Hex(0x3A3D48) : Hex(0x55586A);
            }
        sheet.Draw(p.thumbnail, tx, ty);
        std::string name = p.path;
        // Keeps the end of a long path, where the picture's own name is: 40 bytes become three
        // dots and the last 31, 34 in all.
        if (name.size() > 34)
            name = "..." + name.substr(name.size() - 31);
        std::u32string text = Utf8ToUtf32(name);
        int w = TextWidth(label, text);
        DrawText(sheet, label, text, float(cx + (cellW - w) / 2), float(cy + 122), Hex(0xD8DCE8));
        std::u32string size = Utf8ToUtf32(std::to_string(p.width) + " x " + std::to_string(p.height));
        w = TextWidth(label, size);
        DrawText(sheet, label, size, float(cx + (cellW - w) / 2), float(cy + 134), Hex(0x8890A8));
    }
    WritePng(file, sheet);
}

void WriteSheetWithScenes(
    const std::filesystem::path& file, const std::vector<LevelScene>& scenes, const Canvas& pictures)
{
    // As wide as the sheet allows, yet never so small that a scene's objects cannot be told apart.
    const int gap = 8, labelH = 22;
    const int count = std::max(1, int(scenes.size()));
    // On a 1520-pixel sheet five scenes get 1512 / 5 - 8 = 294 each; eight would get 181 and are
    // raised to 240, which the sheet's width below allows for.
    const int w = std::clamp((pictures.Width() - gap) / count - gap, 240, 400);
    int h = 0;
    for (const LevelScene& s : scenes)
        h = std::max(h, s.screen.Height() * w / std::max(1, s.screen.Width()));
    const int band = scenes.empty() ? 0 : gap + h + labelH + gap;
    const int width = std::max(pictures.Width(), gap + count * (w + gap));
    Canvas sheet(width, band + pictures.Height(), Hex(0x1A1C24));
    Face label(FaceName::Sans, 12);
    for (size_t i = 0; i < scenes.size(); ++i) {
        const LevelScene& s = scenes[i];
        const int x = gap + int(i) * (w + gap);
        const int sh = s.screen.Height() * w / std::max(1, s.screen.Width());
        sheet.Draw(s.screen.Resized(w, std::max(1, sh)), x, gap);
        std::u32string text = Utf8ToUtf32(s.label);
        DrawText(sheet, label, text, float(x + (w - TextWidth(label, text)) / 2), float(gap + h + 16), Hex(0xF0D8A0));
    }
    sheet.Draw(pictures, 0, band);
    WritePng(file, sheet);
}

} // namespace datagen
