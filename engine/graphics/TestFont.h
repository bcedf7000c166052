#pragma once

#include "engine/graphics/Font.h"
#include "platform/HeadlessFont.h"

#include <string>
#include <vector>

namespace Engine {

// The fixed-advance font of the headless layer (platform/HeadlessFont.h): every character advances 8
// pixels, line height 10, ascent 8, line-spacing offset 2, no ascent padding.
// Drawing fills one rectangle per visible character (advance - 1 wide, ascent
// high, above the baseline) in the colour, clipped (by the context alone when the clip
// rectangle given is empty, as the image fonts always are), and records each call, so
// that text layout gives exact numbers without system fonts.
class TestFont : public Font {
public:
    struct DrawCall {
        int mX;
        int mY;
        std::wstring mText;
        unsigned mColor; // packed 0xAARRGGBB
    };

    static constexpr int Advance = platform::headless_font::kAdvance;
    static constexpr int Height = platform::headless_font::kHeight;
    static constexpr int Ascent = platform::headless_font::kAscent;
    static constexpr int LineSpacingOffset = platform::headless_font::kLineSpacingOffset;

    std::vector<DrawCall> mDrawCalls; // every DrawString, in order (not copied by Duplicate)

    int GetAscent() override { return Ascent; }
    int GetAscentPadding() override { return 0; }
    int GetHeight() override { return Height; }
    int GetLineSpacing() override { return Height + LineSpacingOffset; }
    int GetStringWidth(const std::wstring& text) override { return static_cast<int>(text.size()) * Advance; }
    int GetCharWidth(wchar_t) override { return Advance; }
    int GetCharWidthKerned(wchar_t, wchar_t) override { return Advance; }
    void DrawString(
        Graphics* g, int x, int y, const std::wstring& text, const Color& color, const Rect& clipRect) override;
    Font* Duplicate() override { return new TestFont(); }
};

} // namespace Engine
