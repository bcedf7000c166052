/*
 * Checks how text is split into runs, coloured, justified and wrapped before it reaches the font.
 * TestFont records the text, position and colour of its draw calls and advances 8 pixels per
 * character, so the expected numbers can be worked out by hand. DrawFormattedString handles one
 * line and leaves the last colour code in force, while DrawWrappedText breaks text into lines
 * inside a rectangle and puts the old colour back. The recorded calls pile up in the fixture's
 * font, so they are cleared before each new check within a test.
 */
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/TestFont.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

MemoryImage* Sized(MemoryImage& image)
{
    image.Create(200, 100);
    return &image;
}

struct TextFixture : ::testing::Test {
    MemoryImage mImage;
    TestFont mFont;
    // Members are built in declaration order, so mImage must stay above mG. Sized gives the image
    // its 200 by 100 pixels before Graphics takes its clip rectangle from it.
    Graphics mG{Sized(mImage)};

    TextFixture()
    {
        mG.SetFont(&mFont);
        mG.SetColor(Color(0, 0, 255, 200));
    }
};

using Call = TestFont::DrawCall;

} // namespace

using FormattedStringTest = TextFixture;
using WrappedTextTest = TextFixture;

TEST_F(FormattedStringTest, ColourCodesSplitTheRunAndChangeOnlyRedGreenBlue)
{
    // Codes take no width: four characters of 8 pixels make 32, and the second run starts at 10 +
    // 2 * 8 = 26. A code replaces the colour but keeps the alpha of 200, which is 0xC8.
    EXPECT_EQ(mG.DrawFormattedString(L"ab^FF0000^cd", 10, 20, 0, -1), 32);
    ASSERT_EQ(mFont.mDrawCalls.size(), 2u);
    EXPECT_EQ(mFont.mDrawCalls[0].mText, L"ab");
    EXPECT_EQ(mFont.mDrawCalls[0].mX, 10);
    EXPECT_EQ(mFont.mDrawCalls[0].mColor, 0xC80000FFu);
    EXPECT_EQ(mFont.mDrawCalls[1].mText, L"cd");
    EXPECT_EQ(mFont.mDrawCalls[1].mX, 26);
    EXPECT_EQ(mFont.mDrawCalls[1].mColor, 0xC8FF0000u);
    EXPECT_EQ(mG.GetColor(), Color(255, 0, 0, 200)); // the last code stays

    // Measuring neither draws nor changes the colour.
    mFont.mDrawCalls.clear();
    mG.SetColor(Color::Black);
    EXPECT_EQ(mG.DrawFormattedString(L"ab^00ff00^cd", 0, 0, 0, -1, false), 32);
    EXPECT_TRUE(mFont.mDrawCalls.empty());
    EXPECT_EQ(mG.GetColor(), Color::Black);
}

TEST_F(FormattedStringTest, CaretsCutCodesAndOldColour)
{
    // A doubled caret draws one caret, and an unfinished code swallows the rest of the text. Codes
    // that are not hex numbers still count as codes: GZ0011 gives red 0 and blue 0x11, and oabcde
    // gives black. With codes switched off, all ten characters are drawn, 80 pixels wide.
    struct Case {
        const wchar_t* text;
        bool codes;
        int width;
        std::vector<std::wstring> runs;
        unsigned lastColor;
    } cases[] = {
        {L"a^^b", true, 24, {L"a^b"}, 0xC80000FF},
        {L"ab^FF00", true, 16, {L"ab"}, 0xC80000FF},
        {L"ab^FF00zz", true, 16, {L"ab"}, 0xC80000FF},
        {L"^FF0000^a^oldclr^b", true, 16, {L"a", L"b"}, 0xC80000FF},
        {L"^FF0000^a^oabcde^b", true, 16, {L"a", L"b"}, 0xC8000000},
        {L"^GZ0011^x", true, 8, {L"x"}, 0xC8000011},
        {L"a^FF0000^b", false, 80, {L"a^FF0000^b"}, 0xC80000FF},
    };
    for (const Case& c : cases) {
        mFont.mDrawCalls.clear();
        mG.SetColor(Color(0, 0, 255, 200));
        mG.SetWriteColoredString(c.codes);
        EXPECT_EQ(mG.DrawFormattedString(c.text, 0, 0, 0, -1), c.width) << c.text;
        ASSERT_EQ(mFont.mDrawCalls.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < c.runs.size(); ++i)
            EXPECT_EQ(mFont.mDrawCalls[i].mText, c.runs[i]) << c.text;
        EXPECT_EQ(mFont.mDrawCalls.back().mColor, c.lastColor) << c.text;
    }

    // An explicit old colour is what "oldclr" restores.
    mFont.mDrawCalls.clear();
    mG.SetWriteColoredString(true);
    mG.DrawFormattedString(L"^oldclr^z", 0, 0, 0, -1, true, 0, -1, 0x11223344);
    // Only the low 24 bits of 0x11223344 are used; its alpha of 0x11 gives way to the current
    // 0xC8.
    EXPECT_EQ(mFont.mDrawCalls.back().mColor, 0xC8223344u);
}

TEST_F(FormattedStringTest, JustificationAndRanges)
{
    // 0 centres, 1 aligns right and -1 left, using the width of the chosen range: abcde starts at
    // (101 - 40) / 2 = 30, but de at (101 - 16) / 2 = 42. A length of 99 stops at the end of the
    // text.
    struct Case {
        int justification;
        int start, length;
        int x;
        std::wstring text;
    } cases[] = {
        {0, 0, -1, 30, L"abcde"}, // 40 pixels centred in 101
        {1, 0, -1, 61, L"abcde"},
        {-1, 0, -1, 0, L"abcde"},
        {-1, 1, 2, 0, L"bc"},
        {0, 3, 99, 42, L"de"},
    };
    for (const Case& c : cases) {
        mFont.mDrawCalls.clear();
        int width = mG.DrawFormattedString(L"abcde", 0, 0, 101, c.justification, true, c.start, c.length);
        ASSERT_EQ(mFont.mDrawCalls.size(), 1u);
        EXPECT_EQ(mFont.mDrawCalls[0].mX, c.x);
        EXPECT_EQ(mFont.mDrawCalls[0].mText, c.text);
        EXPECT_EQ(width, static_cast<int>(c.text.size()) * 8);
    }
}

TEST_F(WrappedTextTest, WrapsAtSpacesBreaksLongWordsAndCountsNewlines)
{
    // One line is 10 high and each further one adds 12, even the empty line after a final newline.
    // In "abc def" the sixth character overflows, so 6 * 8 = 48 is recorded, while a word broken
    // in the middle records only the 16 pixels that fit. A line ended by a newline records the
    // width plus 1, here 101.
    struct Case {
        const wchar_t* text;
        int width;
        std::vector<std::wstring> lines;
        int height;
        int maxWidth;
    } cases[] = {
        // Two lines: line spacing + ascent - padding + descent. A line ended at a
        // space records its width up to the character that overflowed.
        {L"abc def", 40, {L"abc", L"def"}, 12 + 8 + 2, 48},
        {L"abc", 40, {L"abc"}, 10, 24},
        {L"abcdefgh", 20, {L"ab", L"cd", L"ef", L"gh"}, 8 + 3 * 12 - 12 + 12 + 2, 16},
        {L"ab\n", 100, {L"ab"}, 22, 101},
        {L"ab\ncd", 100, {L"ab", L"cd"}, 22, 101},
        {L"a    b", 16, {L"a", L"b"}, 22, 24},
        {L"x^FF0000^yz w", 24, {L"xyz", L"w"}, 22, 32},
    };
    for (const Case& c : cases) {
        mFont.mDrawCalls.clear();
        int maxWidth = -5;
        int height = mG.DrawWrappedText(Rect(10, 20, c.width, 50), c.text, -1, -1, &maxWidth);
        EXPECT_EQ(height, c.height) << c.text;
        EXPECT_EQ(maxWidth, c.maxWidth) << c.text;
        // Group the draw calls by baseline: one group per line, 12 pixels apart from 28.
        std::vector<std::wstring> lines;
        int lastY = -1;
        // A colour code splits a line into several calls with the same baseline, such as "x" and
        // "yz". The first baseline is the top of the rectangle plus 8, 20 + 8 = 28.
        for (const Call& call : mFont.mDrawCalls) {
            if (call.mY != lastY) {
                EXPECT_EQ(call.mY, 28 + static_cast<int>(lines.size()) * 12) << c.text;
                lines.emplace_back();
                lastY = call.mY;
            }
            lines.back() += call.mText;
        }
        // If a line held only spaces, find_last_not_of would return npos, and npos + 1 wraps to 0,
        // which erases the whole line.
        for (std::wstring& line : lines)
            line.erase(line.find_last_not_of(L' ') + 1);
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(mG.MeasureWrappedTextHeight(c.width, c.text), c.height) << c.text;
    }
    EXPECT_EQ(mG.GetColor(), Color(0, 0, 255, 200)); // restored after each call
}

TEST_F(WrappedTextTest, LinesOutsideTheClipAreSkippedAndTheLimitCutsCharacters)
{
    mG.ClipRect(0, 40, 200, 10);
    // Each word fills the width of 24 and so gets its own line. The window ends 12 pixels, one
    // line, below the clip's bottom edge at 50.
    mG.DrawWrappedText(Rect(0, 0, 24, 100), L"aaa bbb ccc ddd eee", 12, -1);
    // Lines at baselines 8, 20, 32, 44 and 56 (the last is always drawn); the window is [40, 62).
    std::vector<std::wstring> drawn;
    for (const Call& call : mFont.mDrawCalls)
        drawn.push_back(call.mText);
    EXPECT_EQ(drawn, (std::vector<std::wstring>{L"ddd", L"eee"}));

    mFont.mDrawCalls.clear();
    // mG is still clipped to a band of 10 rows, so a new Graphics with the whole image as its clip
    // is used.
    Graphics g(&mImage);
    g.SetFont(&mFont);
    int last = 16;
    g.DrawWrappedText(Rect(0, 0, 40, 100), L"abc def ghi", -1, -1, nullptr, 5, &last);
    // The first line starts 16 pixels in and breaks at the first space; the limit of
    // five characters cuts the second line to "d" and leaves nothing of the third.
    ASSERT_EQ(mFont.mDrawCalls.size(), 2u);
    EXPECT_EQ(mFont.mDrawCalls[0].mText, L"abc");
    EXPECT_EQ(mFont.mDrawCalls[0].mX, 16);
    EXPECT_EQ(mFont.mDrawCalls[1].mText, L"d");
    EXPECT_EQ(mFont.mDrawCalls[1].mX, 0);
}

TEST(GraphicsTextWithoutFontTest, DrawsAndMeasuresNothing)
{
    Graphics g(nullptr);
    EXPECT_EQ(g.DrawFormattedString(L"abc", 0, 0, 10, 0), 0);
    EXPECT_EQ(g.DrawWrappedText(Rect(0, 0, 10, 10), L"abc def"), 0);
    EXPECT_EQ(g.MeasureWrappedTextHeight(10, L"abc"), 0);
    g.DrawString(L"abc", 0, 0);
}

TEST_F(WrappedTextTest, TheTestFontPaintsBlocksAboveTheBaseline)
{
    mG.SetColor(Color::White);
    mG.Translate(2, 3);
    mG.DrawString(L"a b", 0, 10);
    // The baseline is row 10 + 3 = 13, so the blocks fill rows 5 to 12. Each is 7 pixels wide in
    // an advance of 8, which puts 'b' at column 2 + 2 * 8 = 18.
    const uint32_t* bits = mImage.GetBits();
    EXPECT_EQ(bits[5 * 200 + 2], 0xFFFFFFFFu); // top-left of 'a' at (2, 13 - 8)
    EXPECT_EQ(bits[12 * 200 + 8], 0xFFFFFFFFu); // bottom-right of 'a'
    EXPECT_EQ(bits[12 * 200 + 9], 0u); // the gap after 'a'
    EXPECT_EQ(bits[8 * 200 + 12], 0u); // the space
    EXPECT_EQ(bits[8 * 200 + 18], 0xFFFFFFFFu); // 'b'
    EXPECT_EQ(bits[13 * 200 + 2], 0u); // the baseline row itself
}
