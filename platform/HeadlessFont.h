#pragma once
// The fixed-advance font of the headless back end: every character advances 8 pixels, a line is
// 10 high with ascent 8 and 2 more between lines, and a visible character is drawn as one box
// (advance - 1 wide, ascent high, above the baseline). Text layout then gives exact numbers
// without system fonts; the engine's test font draws with these measures.

namespace platform::headless_font {

constexpr int kAdvance = 8;
constexpr int kHeight = 10;
constexpr int kAscent = 8;
constexpr int kLineSpacingOffset = 2;

// The box of a visible character whose pen is at (x, baseline y - ascent), as x, y, width, height.
struct GlyphBox {
    int x, y, width, height;
};
constexpr GlyphBox BoxAt(int penX, int top) { return {penX, top, kAdvance - 1, kAscent}; }

} // namespace platform::headless_font
