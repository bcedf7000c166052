#pragma once

#include <string>

namespace Engine {

class Color;
class Graphics;
class Rect;

// An abstract font. Text is wide (UTF-16 units in std::wstring). The drawing
// context never owns the font set on it; widgets keep duplicates they delete.
// The base measures every string as 0 and draws nothing; concrete fonts
// replace what they support.
class Font {
public:
    Font() = default;
    Font(const Font&) = default;
    Font& operator=(const Font&) = default;
    virtual ~Font() = default;

    // Pixels from the top of a line to its baseline.
    virtual int GetAscent() { return mAscent; }
    // Pixels at the top of the ascent that carry no ink.
    virtual int GetAscentPadding() { return mAscentPadding; }
    // Height minus ascent.
    virtual int GetDescent() { return GetHeight() - GetAscent(); }
    // Line height in pixels.
    virtual int GetHeight() { return mHeight; }
    // Extra distance between consecutive lines.
    virtual int GetLineSpacingOffset() { return mLineSpacingOffset; }
    // Line height plus the font's line-spacing offset.
    virtual int GetLineSpacing() { return GetHeight() + GetLineSpacingOffset(); }
    // Width of the whole string with kerning.
    virtual int GetStringWidth(const std::wstring&) { return 0; }
    // Width of the one-character string.
    virtual int GetCharWidth(wchar_t ch) { return GetStringWidth(std::wstring(1, ch)); }
    // Advance of ch after prev (0 when none); the base ignores prev.
    virtual int GetCharWidthKerned(wchar_t ch, wchar_t) { return GetCharWidth(ch); }
    // Draws text starting at x on the baseline y in the colour, clipped to clipRect.
    virtual void DrawString(Graphics*, int, int, const std::wstring&, const Color&, const Rect&) { }
    // A new font equal to this one, owned by the caller.
    virtual Font* Duplicate() = 0;

    int mAscent = 0;
    int mAscentPadding = 0;
    int mHeight = 0;
    int mLineSpacingOffset = 0;
};

} // namespace Engine
