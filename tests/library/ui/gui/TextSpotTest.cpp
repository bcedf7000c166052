// The text spot: escapes, line breaks and wrapping, partial and faded showing, and sizing to the
// text, with the fixed-advance test font (8 pixels a character, height 10, line gap 2).
#include "library/ui/gui/TextSpot.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/TestFont.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tovak::ui::TextSpot;
using Lines = std::vector<std::wstring>;

// A line breaks where it is written or where the next word no longer fits, never earlier, and a
// written break just where a line wrapped adds no empty line.
TEST(TextSpot, LaysTheTextOutIntoLines)
{
    Engine::TestFont font;
    const struct {
        const wchar_t* text;
        int width;
        bool break_words;
        Lines lines;
    } cases[] = {
        // written breaks
        {L"three stones alike\\nin a line vanish", 400, true, {L"three stones alike", L"in a line vanish"}},
        // wrapping: 18 characters fit
        {L"three stones alike in a line vanish", 144, true, {L"three stones alike", L"in a line vanish"}},
        // both: the line after a written break fills the whole width
        {L"Drag a row:\\nthree stones alike in a line vanish", 280, true,
            {L"Drag a row:", L"three stones alike in a line vanish"}},
        {L"ab\\none two three", 56, true, {L"ab", L"one two", L"three"}},
        {L"one two three\\nfour", 56, true, {L"one two", L"three", L"four"}},
        {L"one two \\nthree", 56, true, {L"one two", L"three"}},
        {L"one two \\n\\nthree", 56, true, {L"one two", L"", L"three"}},
        {L"one two\\nthree", 56, true, {L"one two", L"three"}},
        {L"ab\\ncd", 100, true, {L"ab", L"cd"}},
        {L"a\\tb", 100, true, {L"a b"}},
        {L"ab\n", 100, true, {L"ab"}},
        {L"ab\n\ncd", 100, true, {L"ab", L"", L"cd"}},
        {L"ab\rcd", 100, true, {L"ab\rcd"}},
        {L"one two three", 60, true, {L"one two", L"three"}},
        {L"abcdefgh ij", 40, true, {L"abcde", L"fgh", L"ij"}},
        {L"abcdefgh ij", 40, false, {L"abcdefgh", L"ij"}},
        {L"abc", 4, true, {L"", L"a", L"b", L"c"}},
        {L"", 100, true, {}},
    };
    for (const auto& c : cases) {
        TextSpot spot;
        spot.set_font(&font);
        spot.set_dimensions(c.width, 50);
        spot.set_break_words(c.break_words);
        spot.set_text(c.text);
        EXPECT_EQ(spot.lines(), c.lines) << testing::PrintToString(std::wstring(c.text)) << " " << c.width;
        // Fitted to its widest line, the text keeps its lines, unless one character alone was wider
        // than the spot (8 pixels).
        spot.fit_to_text();
        if (c.width >= 8) {
            EXPECT_EQ(spot.lines(), c.lines) << testing::PrintToString(std::wstring(c.text)) << " fitted";
        }
    }
}

TEST(TextSpot, FitsItselfToTheText)
{
    Engine::TestFont font;
    TextSpot spot;
    spot.set_text(L"abc\ndefgh");
    spot.set_dimensions(100, 100);
    spot.fit_to_text(); // no font: nothing to lay out
    EXPECT_EQ(spot.dimensions(), (tovak::math::Dimensions2<int>(0, 0)));
    spot.set_dimensions(100, 100);
    spot.set_font(&font);
    spot.fit_to_text();
    EXPECT_EQ(spot.dimensions(), (tovak::math::Dimensions2<int>(40, 22))); // two heights and one gap
    EXPECT_EQ(spot.lines(), (Lines{L"abc", L"defgh"})); // the same lines at the fitted width
}

TEST(TextSpot, DrawsTheVisiblePartAndFadesTheNext)
{
    Engine::TestFont font;
    Engine::MemoryImage image;
    image.Create(48, 12);
    image.FillRect(Engine::Rect(0, 0, 48, 12), Engine::Color(0, 0, 0), 0); // faded glyphs show grey
    Engine::Graphics g(&image);
    TextSpot spot;
    spot.set_font(&font);
    spot.set_dimensions(48, 12);
    spot.set_color(Engine::Color(255, 255, 255));
    spot.set_text(L"abcde");
    spot.set_visible_count(3);
    spot.set_fading(2, 0.5f);
    spot.draw(g);
    ASSERT_EQ(font.mDrawCalls.size(), 2u);
    EXPECT_EQ(font.mDrawCalls[0].mText, L"abc");
    EXPECT_EQ(font.mDrawCalls[1].mText, L"de");
    EXPECT_EQ(font.mDrawCalls[1].mX, 24);
    EXPECT_EQ(font.mDrawCalls[1].mColor >> 24, 127u);
    EXPECT_TRUE(TestSupport::MatchesGolden("gui/text_spot_fading", {image.GetBits(), 48, 12, 48 * 4}));

    font.mDrawCalls.clear();
    spot.set_visible_count(0);
    spot.set_fading(0, 0.5f);
    spot.draw(g);
    EXPECT_TRUE(font.mDrawCalls.empty());

    // Counted along the lines: two shown in the first, the rest of it and one more faded.
    spot.set_text(L"ab\ncd");
    spot.set_visible_count(1);
    spot.set_fading(2, 0.5f);
    spot.draw(g);
    ASSERT_EQ(font.mDrawCalls.size(), 3u);
    EXPECT_EQ(font.mDrawCalls[1].mText, L"b");
    EXPECT_EQ(font.mDrawCalls[2].mText, L"c");
    EXPECT_EQ(font.mDrawCalls[2].mY, Engine::TestFont::Ascent + 12);

    font.mDrawCalls.clear();
    spot.set_font(nullptr);
    spot.draw(g);
    EXPECT_TRUE(font.mDrawCalls.empty());
}

TEST(TextSpot, CentresLines)
{
    Engine::TestFont font;
    TextSpot spot;
    spot.set_font(&font);
    spot.set_dimensions(41, 30);
    spot.set_line_centering(true);
    spot.set_text(L"ab");
    Engine::Graphics g;
    spot.draw(g);
    ASSERT_EQ(font.mDrawCalls.size(), 1u);
    EXPECT_EQ(font.mDrawCalls[0].mX, 12); // (41 - 16) / 2
}

} // namespace
