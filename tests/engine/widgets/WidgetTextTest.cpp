/*
 * Checks the text helpers of Widget in two ways: through the list of draw calls kept by TestFont,
 * which needs no image behind the Graphics, and through the pixels of a small image for digits
 * copied from a strip.
 */
#include "WidgetTestSupport.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace WidgetTest;

namespace {

TEST(WidgetText, CenteredLinesReturnTheirBoxes)
{
    RecordingWidget w("w", nullptr, 0, 0, 100, 30);
    TestFont font;
    Graphics g;
    g.SetFont(&font);
    // "abc" is 24 wide: x = (100 - 24) / 2 = 38; the box starts an ascent above the baseline.
    EXPECT_EQ(w.DrawCenteredLine(&g, 20, L"abc"), Rect(38, 12, 24, 10));
    // The box covers text and shadow: x from 36 to 62 and y from 12 to 25, hence 26 by 13.
    EXPECT_EQ(w.DrawCenteredLineWithShadow(&g, 20, L"abc", Color(255, 0, 0), Color(0, 0, 0), WidgetPoint(-2, 3)),
        Rect(36, 12, 26, 13));
    // The first call belongs to the plain line drawn above.
    ASSERT_EQ(font.mDrawCalls.size(), 3u);
    EXPECT_EQ(font.mDrawCalls[1].mX, 36); // the shadow first, offset
    EXPECT_EQ(font.mDrawCalls[1].mY, 23);
    EXPECT_EQ(font.mDrawCalls[2].mColor, 0xFFFF0000u);
}

TEST(WidgetText, DrawTextHonoursColourCodesAndRestoresTheSwitch)
{
    RecordingWidget w("w", nullptr, 0, 0, 100, 30);
    TestFont font;
    Graphics g;
    g.SetFont(&font);
    g.SetWriteColoredString(false);
    // Four visible characters of 8 pixels make 32; the colour code adds no width but splits the
    // text into two draw calls.
    EXPECT_EQ(w.DrawText(&g, L"ab^FF0000^cd", 0, 10, 100, -1), 32);
    EXPECT_FALSE(g.GetWriteColoredString());
    ASSERT_EQ(font.mDrawCalls.size(), 2u);
    EXPECT_EQ(font.mDrawCalls[1].mText, L"cd");
    EXPECT_EQ(font.mDrawCalls[1].mColor, 0xFFFF0000u);
}

TEST(WidgetText, NumbersFromAStripOfDigits)
{
    // Ten 2-pixel digits; digit d is drawn in grey level 10 * d + 5.
    MemoryImage strip;
    strip.Create(20, 1);
    for (int x = 0; x < 20; ++x) {
        uint32_t level = static_cast<uint32_t>(10 * (x / 2) + 5);
        strip.GetBits()[x] = 0xFF000000u | level << 16 | level << 8 | level;
    }
    strip.mBitsChangedCount++;
    MemoryImage screen;
    screen.Create(20, 1);
    Graphics g(&screen);
    RecordingWidget w("w", nullptr, 0, 0, 20, 1);
    w.DrawNumberFromStrip(&g, 307, 1, 0, &strip, 1);
    // Digits at x 1, 4 and 7 (2 wide plus 1 of spacing).
    auto digitAt = [&](int x) { return static_cast<int>(((screen.GetBits()[x] & 0xFF) - 5 + 1) / 10); };
    // The + 1 in digitAt absorbs a channel rounded down by one: 35 and 34 both give 3.
    EXPECT_EQ(digitAt(1), 3);
    EXPECT_EQ(digitAt(2), 3);
    EXPECT_EQ(digitAt(4), 0);
    EXPECT_EQ(digitAt(7), 7);
    EXPECT_EQ(digitAt(8), 7);
    EXPECT_EQ(screen.GetBits()[3] >> 24, 0u); // the spacing stays empty
}

} // namespace
