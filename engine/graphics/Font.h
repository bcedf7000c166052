#pragma once

#include <string>

namespace Engine {

class Color;
class Graphics;
class Rect;

// An abstract font. Text is wide (UTF-16 units in std::wstring). The drawing
// context never owns the font set on it; widgets keep duplicates they delete.
class Font {
public:
    virtual ~Font() = default;

    // Pixels from the top of a line to its baseline.
    virtual int GetAscent() = 0;
    // Pixels at the top of the ascent that carry no ink.
    virtual int GetAscentPadding() = 0;
    // Line height in pixels.
    virtual int GetHeight() = 0;
    // Height minus ascent.
    virtual int GetDescent() { return GetHeight() - GetAscent(); }
    // Line height plus the font's line-spacing offset.
    virtual int GetLineSpacing() = 0;
    // Width of the whole string with kerning.
    virtual int GetStringWidth(const std::wstring& text) = 0;
    // Width of the one-character string.
    virtual int GetCharWidth(wchar_t ch) = 0;
    // Advance of ch after prev (0 when none).
    virtual int GetCharWidthKerned(wchar_t ch, wchar_t prev) = 0;
    // Draws text starting at x on the baseline y in the colour, clipped to clipRect.
    virtual void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                            const Rect& clipRect) = 0;
    // A new font equal to this one, owned by the caller.
    virtual Font* Duplicate() = 0;
};

} // namespace Engine
