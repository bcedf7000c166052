// Image fonts: layer selection, measuring with kerning and scale, and drawing order and colour.
#include "engine/resources/ImageFont.h"

#include "FontFixture.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/resources/PakInterface.h"
#include "platform/AtomicFile.h"
#include "tests/engine/graphics/RecordingImage.h"
#include "tools/pak/PakBuilder.h"

namespace fonttest {

using Engine::ImageFont;

// Pins the basic sums that the later tests build on: spacing and kerning count only when a
// character has one before it, and scale multiplies all of them.
TEST_F(FontTest, KernedWidthsAndScale)
{
    ImageFont font(mApp.get(), Describe(kMainLayer));
    EXPECT_EQ(font.GetPointSize(), 10);
    EXPECT_EQ(font.GetDefaultPointSize(), 10);
    EXPECT_EQ(font.GetHeight(), 8);
    EXPECT_EQ(font.GetAscent(), 7);
    struct Case {
        const wchar_t* text;
        int width;
    };
    // A after nothing 5; B after A 6 + spacing 1 - 2; A after B 5 + 1 + 3; C after C 9 + 1.
    for (const Case& c : {Case{L"", 0}, Case{L"A", 5}, Case{L"AB", 10}, Case{L"ABA", 19}, Case{L"CC", 19},
             Case{L"\u0141", 5} /* page 1 missing: page 0's 'A' */}) {
        EXPECT_EQ(font.GetStringWidth(c.text), c.width) << c.text;
    }
    // The previous character is the second argument: 6 + 1 - 2 for B after A. The plain width
    // below leaves out both spacing and kerning.
    EXPECT_EQ(font.GetCharWidthKerned(L'B', L'A'), 5);
    EXPECT_EQ(font.GetCharWidth(L'B'), 6);
    EXPECT_EQ(font.GetStringWidth(std::string("AB")), 10);

    font.SetScale(2.0);
    EXPECT_EQ(font.GetHeight(), 8); // not prepared until measured
    // This measure applies the new scale, so only after it do height and ascent read 8 x 2 and 7 x
    // 2.
    EXPECT_EQ(font.GetStringWidth(L"AB"), 20);
    EXPECT_EQ(font.GetHeight(), 16);
    EXPECT_EQ(font.GetAscent(), 14);
    EXPECT_EQ(font.GetCharWidth(L'C'), 18);

    // The copy must carry the scale along: without it AB would measure 10 again.
    std::unique_ptr<Engine::Font> copy(font.Duplicate());
    EXPECT_EQ(copy->GetStringWidth(L"AB"), 20);
}

// Main is shut out by the tag that Heavy requires, so exactly one of them is active at a time and
// the width of A tells which: 5 for Main, 11 for Heavy.
TEST_F(FontTest, TagsSelectLayersInAnyCase)
{
    // Heavy is copied before Main gets its exclusion, so the tag that switches Main off does not
    // come along and switch Heavy off too.
    ImageFont font(mApp.get(),
        Describe(std::string(kMainLayer)
            + "CreateLayerFrom Heavy Main; LayerRequireTags Heavy ('bold');\n"
              "LayerExcludeTags Main ('BOLD');\n"
              "LayerExcludeTags Heavy ('x'); LayerSetCharWidths Heavy ('A') (11);\n"));
    EXPECT_EQ(font.GetCharWidth(L'A'), 5);
    EXPECT_TRUE(font.AddTag("Bold"));
    // Adding a tag already held, or removing one that is not, returns false; upper and lower case
    // make no difference.
    EXPECT_FALSE(font.AddTag("bOLD"));
    EXPECT_TRUE(font.HasTag("bold"));
    EXPECT_EQ(font.GetCharWidth(L'A'), 11);
    EXPECT_TRUE(font.RemoveTag("BOLD"));
    EXPECT_FALSE(font.RemoveTag("bold"));
    EXPECT_EQ(font.GetCharWidth(L'A'), 5);
}

// A width kept for a text is dropped by every change that picks other layers or sizes: the next
// measure agrees with the glyph-by-glyph sum, which is never kept.
TEST_F(FontTest, KeptWidthsFollowEveryChangeOfSizeScaleAndTags)
{
    // Main is drawn for 10 points, so at size 12 its widths grow by 1.2. Heavy differs from Main
    // only in its tags and in an A of 11, which takes ABA from 19 to 31.
    const std::string description = std::string(kMainLayer)
        + "LayerPointRange Main -1 12; LayerSetPointSize Main 10;\n"
          "CreateLayerFrom Heavy Main; LayerRequireTags Heavy ('bold'); LayerExcludeTags Main ('BOLD');\n"
          "LayerSetCharWidths Heavy ('A') (11);\n";
    struct Case {
        const char* change;
        void (*apply)(ImageFont&);
    };
    const Case cases[] = {
        {"scale", [](ImageFont& f) { f.SetScale(2.0); }},
        {"point size", [](ImageFont& f) { f.SetPointSize(12); }},
        {"tag added", [](ImageFont& f) { f.AddTag("bold"); }},
        {"tag removed",
            [](ImageFont& f) {
                // The measure between the two tag changes makes the font meet the text with Heavy
                // active. If removing the tag failed to drop that width, 31 would come back
                // instead of 19.
                f.AddTag("bold");
                f.GetStringWidth(L"ABA");
                f.RemoveTag("bold");
            }},
        {"scale set behind its back", [](ImageFont& f) { f.mScale = 3.0; }},
        {"size set behind its back", [](ImageFont& f) { f.mPointSize = 12; }},
    };
    // Sums the characters one at a time, with 0 as the previous character of the first, which is
    // how a string starts.
    const auto glyphByGlyph = [](ImageFont& font, const std::wstring& text) {
        int width = 0;
        for (size_t i = 0; i < text.size(); ++i)
            width += font.GetCharWidthKerned(text[i], i > 0 ? text[i - 1] : 0);
        return width;
    };
    for (const Case& c : cases) {
        // Each case gets a new font, so no scale, size or tag carries over from the case before.
        ImageFont font(mApp.get(), Describe(description));
        const std::wstring text = L"ABA";
        const int before = font.GetStringWidth(text);
        // The second measure of the same text may come from the kept width and must equal the
        // first.
        EXPECT_EQ(font.GetStringWidth(text), before) << c.change;
        c.apply(font);
        // The expected sum is taken after the change: doubling the scale, for instance, turns 19
        // into 38.
        const int after = glyphByGlyph(font, text);
        EXPECT_EQ(font.GetStringWidth(text), after) << c.change;
        EXPECT_EQ(font.GetStringWidth(std::string("ABA")), after) << c.change;
        // Adding and removing the tag ends where it began, so this case is the one whose width
        // must not differ.
        if (std::string(c.change) != "tag removed") {
            EXPECT_NE(after, before) << c.change << ": the change must show in the width";
        }
    }
}

// An end of -1 leaves a point range open: Main serves sizes up to 12 and Big sizes from 13. Height
// keeps its old value after a size change until some character is measured.
TEST_F(FontTest, PointRangesAndStaleMetrics)
{
    // Big is copied with Main's range and then given its own, so the two ranges never overlap.
    ImageFont font(mApp.get(),
        Describe(std::string(kMainLayer)
            + "LayerPointRange Main -1 12; LayerSetPointSize Main 10;\n"
              "CreateLayerFrom Big Main; LayerPointRange Big 13 -1;\n"
              "LayerSetCharWidths Big ('A') (7);\n"));
    EXPECT_EQ(font.GetCharWidth(L'A'), 5);
    // Size 20 leaves Main's range and enters Big's, but the height below is still the one prepared
    // for size 10.
    font.SetPointSize(20);
    EXPECT_EQ(font.GetHeight(), 8);
    font.GetStringWidth(L""); // measuring nothing prepares nothing
    EXPECT_EQ(font.GetHeight(), 8);
    EXPECT_EQ(font.GetCharWidth(L'A'), 14); // only Big: 7 x 20 / 10
    // Measuring the A prepared the font, so the height is now 8 x 20 / 10.
    EXPECT_EQ(font.GetHeight(), 16);
}

// The first command is valid and the second is unknown. One bad command is enough to leave the
// whole font without size or output, even though a layer was created before it.
TEST_F(FontTest, FailedDescriptionMeasuresAndDrawsNothing)
{
    ImageFont font(mApp.get(), Describe("CreateLayer L; Oops;"));
    RecordingImage target(40, 20);
    Engine::Graphics g(&target);
    // Starts at -1 so that the 0 checked below can only have been written by the drawing call.
    int width = -1;
    font.DrawStringWithRects(
        &g, 0, 10, L"AB", Engine::Color(255, 255, 255), Engine::Rect(0, 0, 40, 20), nullptr, &width);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(font.GetStringWidth(L"AB"), 0);
    EXPECT_EQ(font.GetHeight(), 0);
    EXPECT_TRUE(target.mCalls.empty());
}

// A glyph's order is its layer's base order plus its character's order, and the sorting spans the
// whole string, not one character at a time. So Top's A, at 500 - 1000, is drawn even before the
// shadows.
TEST_F(FontTest, OrderBucketsDrawLowerOrdersFirstForTheWholeString)
{
    ImageFont font(mApp.get(),
        Describe(std::string(kMainLayer)
            + "CreateLayerFrom Shadow Main; LayerSetBaseOrder Shadow -1;\n"
              "LayerSetOffset Shadow (1 1);\n"
              "CreateLayerFrom Top Main; LayerSetBaseOrder Top 500;\n"
              "LayerSetCharOrders Top ('A') (-1000);\n"));
    RecordingImage target(60, 20);
    Engine::Graphics g(&target);
    std::list<Engine::Rect> rects;
    font.DrawStringWithRects(
        &g, 10, 10, L"AB", Engine::Color(255, 255, 255), Engine::Rect(0, 0, 60, 20), &rects, nullptr);
    const auto blits = target.Only("Blit");
    // Two characters in three layers, with one blit for each pair.
    ASSERT_EQ(blits.size(), 6u);
    // Buckets: Top's 'A' at -500 (first), Shadow -1, Main 0, Top's 'B' 500 (last).
    const std::vector<std::pair<int, int>> want = {{10, 3}, {11, 4}, {15, 4}, {10, 3}, {14, 3}, {14, 3}};
    // The y is the baseline 10 less the ascent 7; B starts at 10 + 5 + 1 - 2 = 14. Shadow's offset
    // moves its two glyphs to 11 and 15, one row lower.
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(blits[i].mRect.mX, want[i].first) << i;
        EXPECT_EQ(blits[i].mRect.mY, want[i].second) << i;
    }
    // The source column tells which character was drawn: A and Top's B would otherwise be known by
    // position alone.
    EXPECT_EQ(blits[0].mSrc.mX, 0); // 'A'
    EXPECT_EQ(blits[5].mSrc.mX, 4); // 'B'
    EXPECT_EQ(rects.size(), 6u);
    EXPECT_EQ(rects.front().mX, 10);
}

// A font that keeps its laid-out strings draws, at every step, what a font that never drew
// before draws in the same state: same blits in the same order, rectangles and width.
TEST_F(FontTest, KeptLayoutsDrawAsAFreshFontDraws)
{
    // Shadow halves the colour and Top appears only with its tag, so a kept layout that held on to
    // an old colour, order or choice of layers would differ from the fresh font.
    const std::string description = std::string(kMainLayer)
        + "LayerPointRange Main -1 12; LayerSetPointSize Main 10;\n"
          "CreateLayerFrom Shadow Main; LayerSetBaseOrder Shadow -1; LayerSetOffset Shadow (1 1);\n"
          "LayerSetColorMult Shadow (0.5 0.5 0.5 1);\n"
          "CreateLayerFrom Top Main; LayerSetBaseOrder Top 500; LayerSetCharOrders Top ('A') (-1000);\n"
          "LayerRequireTags Top ('top');\n";
    // A step's change stays in force for the steps after it: "resized" draws at scale 2, with the
    // tag, at 12 points. Steps without a change repeat the text at another place or in another
    // colour, or swap the text.
    struct Step {
        const char* what;
        const wchar_t* text;
        Engine::Color color;
        int x;
        int y;
        void (*change)(ImageFont&);
    };
    const Engine::Color white(255, 255, 255);
    const Engine::Color red(200, 10, 10, 128);
    const Step steps[] = {
        {"first", L"ABCA", white, 10, 10, nullptr},
        {"again", L"ABCA", white, 10, 10, nullptr},
        {"moved", L"ABCA", white, 3, 17, nullptr},
        {"recoloured", L"ABCA", red, 3, 17, nullptr},
        {"first colour again", L"ABCA", white, 5, 5, nullptr},
        {"other text", L"BA", white, 5, 5, nullptr},
        {"scaled", L"ABCA", white, 5, 5, [](ImageFont& f) { f.SetScale(2.0); }},
        {"tagged", L"ABCA", white, 5, 5, [](ImageFont& f) { f.AddTag("top"); }},
        {"resized", L"ABCA", red, 5, 5, [](ImageFont& f) { f.SetPointSize(12); }},
        {"untagged", L"ABCA", red, 5, 5, [](ImageFont& f) { f.RemoveTag("top"); }},
    };
    // What one drawing produced, flattened to plain numbers so that whole drawings compare with
    // ==.
    struct Drawn {
        std::vector<std::vector<int>> blits;
        std::vector<std::vector<int>> rects;
        int width = -1;
    };
    // Draws onto a new target each time, so the recorded calls belong to this step alone.
    const auto draw = [](ImageFont& font, const Step& step) {
        RecordingImage target(80, 40);
        Engine::Graphics g(&target);
        std::list<Engine::Rect> rects;
        Drawn drawn;
        font.DrawStringWithRects(
            &g, step.x, step.y, step.text, step.color, Engine::Rect(0, 0, 80, 40), &rects, &drawn.width);
        for (const auto& c : target.mCalls)
            drawn.blits.push_back({c.mRect.mX, c.mRect.mY, c.mRect.mWidth, c.mRect.mHeight, c.mSrc.mX, c.mSrc.mY,
                c.mColor.mRed, c.mColor.mGreen, c.mColor.mBlue, c.mColor.mAlpha, c.mDrawMode});
        for (const Engine::Rect& r : rects)
            drawn.rects.push_back({r.mX, r.mY, r.mWidth, r.mHeight});
        return drawn;
    };
    ImageFont kept(mApp.get(), Describe(description));
    std::vector<void (*)(ImageFont&)> changes;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.change != nullptr) {
            step.change(kept);
            changes.push_back(step.change);
        }
        // The fresh font replays every change so far, in order, and so reaches the kept font's
        // state without having drawn or measured anything.
        ImageFont fresh(mApp.get(), Describe(description));
        for (auto change : changes)
            change(fresh);
        const Drawn want = draw(fresh, step);
        const Drawn got = draw(kept, step);
        // Two fonts that both drew nothing would agree, so the comparison counts only when there
        // are blits.
        ASSERT_FALSE(want.blits.empty());
        EXPECT_EQ(got.blits, want.blits);
        EXPECT_EQ(got.rects, want.rects);
        EXPECT_EQ(got.width, want.width);
    }
}

// Colour factors and additions treat 1 as a full channel: adding 0.5 to a red of 200 passes 255
// and stops there, and negative results stop at 0. Alpha follows the same rule.
TEST_F(FontTest, ColoursAreMultipliedAddedAndKeptInRange)
{
    struct Case {
        const char* commands;
        Engine::Color color;
        std::vector<int> want;
    };
    const Case cases[] = {
        {"", Engine::Color(10, 20, 30, 40), {10, 20, 30, 40}},
        {"LayerSetColorAdd Main (0.5 0 0 0);", Engine::Color(200, 0, 0, 255), {255, 0, 0, 255}},
        {"LayerSetColorMult Main (0.5 1 1 1);", Engine::Color(200, 100, 0, 255), {99, 100, 0, 255}},
        {"LayerSetColorMult Main (-1 1 1 1); LayerSetColorAdd Main (0 -1 0 0);", Engine::Color(200, 100, 0, 255),
            {0, 0, 0, 255}},
        {"LayerSetColorAdd Main (4 4 4 4);", Engine::Color(1, 2, 3, 4), {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands);
        ImageFont font(mApp.get(), Describe(std::string(kMainLayer) + c.commands));
        RecordingImage target(40, 20);
        Engine::Graphics g(&target);
        // A colour no case expects, so that a drawing call which leaves its own colour in the
        // context is noticed.
        g.SetColor(Engine::Color(1, 1, 1, 1));
        font.DrawString(&g, 0, 10, L"A", c.color, Engine::Rect(0, 0, 40, 20));
        const auto blits = target.Only("Blit");
        ASSERT_EQ(blits.size(), 1u);
        const Engine::Color& got = blits[0].mColor;
        // The outer parentheses keep the commas of the braced list from splitting the macro's
        // arguments. The order is red, green, blue, alpha.
        EXPECT_EQ((std::vector<int>{got.mRed, got.mGreen, got.mBlue, got.mAlpha}), c.want);
        EXPECT_EQ(g.GetColor().mRed, 1); // the context's colour is given back
        EXPECT_FALSE(g.GetColorizeImages());
    }
}

// Since b is mapped to C and not to B, its width of 9 can come only from the map; merely switching
// to upper case would give 6. In "ab" the second character adds 9 + 1, as A and C have no kerning
// pair.
TEST_F(FontTest, CharMapAppliesBelow256)
{
    ImageFont font(mApp.get(), Describe(std::string(kMainLayer) + "SetCharMap ('a' 'b') ('A' 'C');"));
    EXPECT_EQ(font.GetStringWidth(L"a"), 5);
    EXPECT_EQ(font.GetStringWidth(L"b"), 9);
    EXPECT_EQ(font.GetStringWidth(std::string("ab")), 5 + 10);
}

// Each scaled part is cut to a whole number by itself, and the pixels must land where those cut
// numbers put them, not where an unrounded sum would.
TEST_F(FontTest, FifteenPointsOverATenPointLayerDrawWhereTheyMeasure)
{
    ImageFont font(mApp.get(), Describe(std::string(kMainLayer) + "LayerSetPointSize Main 10;"));
    font.SetPointSize(15);
    // A: 5 x 1.5 = 7; B after A: 6 x 1.5 = 9 plus (1 - 2) x 1.5 = -1.
    EXPECT_EQ(font.GetStringWidth(L"AB"), 15);
    // Uses an image with real pixels, because the recorded calls of the other tests would not show
    // the rescaled glyphs.
    Engine::MemoryImage target;
    target.Create(40, 20);
    Engine::Graphics g(&target);
    int width = 0;
    font.DrawStringWithRects(
        &g, 0, 10, L"AB", Engine::Color(255, 255, 255), Engine::Rect(0, 0, 40, 20), nullptr, &width);
    EXPECT_EQ(width, 15);
    // 'B' is 6 pixels wide after rescaling and starts at 7 - 1 = 6: column 10 is green.
    const uint32_t probe = target.PixelAt(10, 5);
    // Rescaling may blend neighbouring colours, so the channels are held to bounds: mostly green
    // and hardly red.
    EXPECT_EQ(probe >> 24, 0xFFu);
    EXPECT_GT((probe >> 8) & 0xFF, 0x80u);
    EXPECT_LT((probe >> 16) & 0xFF, 0x80u);
    EXPECT_GT((target.PixelAt(2, 5) >> 16) & 0xFF, 0xF0u); // 'A' red
    EXPECT_LT((target.PixelAt(2, 5) >> 8) & 0xFF, 0x10u);
    // B covers columns 6 to 11, so column 13 stays empty although the measured width is 15.
    EXPECT_EQ(target.PixelAt(13, 5), 0u);
}

// The metrics begin with the width of a space and the ascent, followed by pairs of character and
// width. Height is the image's own, 9.
TEST_F(FontTest, OldFormatLaysCharactersOutLeftToRight)
{
    mFolder.Put("old.txt", "4 6\nA 3 b 5\n");
    auto* image = new Engine::MemoryImage();
    image->Create(8, 9);
    ImageFont font(image, mFolder / "old.txt");
    EXPECT_EQ(font.GetHeight(), 9);
    EXPECT_EQ(font.GetAscent(), 6);
    EXPECT_EQ(font.GetStringWidth(L" "), 4);
    EXPECT_EQ(font.GetStringWidth(L"A"), 3);
    EXPECT_EQ(font.GetStringWidth(L"a"), 3); // missing lower case drawn as upper case
    // The fallback works the other way as well: only a lower-case b is listed, so B takes its
    // width of 5.
    EXPECT_EQ(font.GetStringWidth(L"B"), 5);
    RecordingImage target(40, 20);
    Engine::Graphics g(&target);
    font.DrawString(&g, 0, 9, L"Ab", Engine::Color(255, 255, 255), Engine::Rect(0, 0, 40, 20));
    const auto blits = target.Only("Blit");
    ASSERT_EQ(blits.size(), 2u);
    // Source columns add up in the order listed: A takes 0 to 2, so b starts at 3 and ends at the
    // image's edge, 8.
    EXPECT_EQ(blits[1].mSrc.mX, 3);
    EXPECT_EQ(blits[1].mSrc.mWidth, 5);
}

TEST_F(FontTest, OldFormatMetricsAreFoundInTheArchive)
{
    // Only the archive holds the metrics. The process-wide file layer keeps the archive: its
    // names are used by no other test.
    ASSERT_TRUE(platform::WriteFileAtomically(
        mFolder / "main.pak", tools::MakePak({{"fonts\\packed-old-metrics.txt", "7 5\nZ 2\n"}})));
    ASSERT_NE(GetPakInterface(), nullptr);
    // The archive has to be in place before the font below looks for its metrics.
    ASSERT_TRUE(GetPakInterface()->AddArchive(mFolder / "main.pak"));
    // The relative name is now looked up from the scratch folder, which has no fonts folder on
    // disk, so the numbers checked below can come only from the archive entry.
    platform::test::CurrentFolderScope scope(mFolder.Path());
    auto* image = new Engine::MemoryImage();
    image->Create(8, 9);
    ImageFont font(image, "fonts\\packed-old-metrics.txt");
    EXPECT_EQ(font.GetAscent(), 5);
    EXPECT_EQ(font.GetStringWidth(L" "), 7);
    EXPECT_EQ(font.GetStringWidth(L"Z"), 2);
}

} // namespace fonttest
