// Tooltips: the nine frame parts, content placement with and without padding, flips, and the
// text tooltip's text, font and wrapping.
#include "library/ui/gui/Tooltip.h"

#include "library/ui/gui/StaticText.h"
#include "library/ui/gui/TextSpot.h"
#include "library/ui/gui/TextTooltip.h"
#include "tests/library/ui/gui/GuiFixture.h"

#include <boost/make_shared.hpp>

namespace {

using namespace tovak::ui;

// Builds tooltips from a skin and a painted frame image made for each test, then checks the
// numbers of their layout and, for flips, the drawn pixels against golden images. Skin() and
// AddFrame() describe the same borders, 1, 2, 3 and 1 for left, top, right and bottom, and must be
// changed together. The skin has to be in place before a tooltip is constructed, and setting the
// content fixes the tooltip's size around it.
class TooltipTest : public guitest::GuiTest {
protected:
    void TearDown() override
    {
        // The screen size is set outside the fixture and would otherwise carry over into the next
        // test.
        set_screen_size(0, 0);
        GuiTest::TearDown();
    }

    // An 8 x 6 frame with borders 1, 2, 3, 1: each of the nine parts in its own colour.
    void AddFrame(const std::string& id)
    {
        Engine::MemoryImage* frame = mResources.AddImage(id, 8, 6);
        // The sides and the centre are greys and the corners are coloured, so a part drawn in the
        // wrong place or not mirrored changes the golden picture.
        const uint32_t colours[] = {
            0xFF808080, 0xFF404040, 0xFFC0C0C0, 0xFF606060, 0xFF202020, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
        const auto parts = Tooltip::frame_parts(8, 6, 1, 2, 3, 1);
        // The parts tile the image without gaps: with these borders the centre is 8 - 1 - 3 = 4
        // wide and 6 - 2 - 1 = 3 high. Bits are stored row by row, 8 to a row.
        for (size_t i = 0; i < parts.size(); ++i)
            for (int y = parts[i].mY; y < parts[i].mY + parts[i].mHeight; ++y)
                for (int x = parts[i].mX; x < parts[i].mX + parts[i].mWidth; ++x)
                    frame->GetBits()[y * 8 + x] = colours[i];
        // The pixels were written directly, so the image has to be told about it.
        frame->OnBitsChanged();
    }

    static std::string Skin(const std::string& padding)
    {
        return "<menu><tip><border left=\"1\" top=\"2\" right=\"3\" bottom=\"1\"/>" + padding
            + "<text color=\"9; 8; 7\"/></tip></menu>";
    }

    void ExpectLooks(Tooltip& tip, const std::string& golden)
    {
        Engine::MemoryImage target;
        // Exactly the size of the tooltip in the flip test: 4 + 5 + 3 = 12 wide and 2 + 7 + 1 = 10
        // high.
        target.Create(12, 10);
        Engine::Graphics g(&target);
        tip.draw_at(g, 0, 0);
        EXPECT_TRUE(TestSupport::MatchesGolden(golden, PictureOf(target))) << golden;
    }
};

TEST(TooltipFrame, NinePartsCutTheImage)
{
    const auto parts = Tooltip::frame_parts(10, 8, 1, 2, 3, 1);
    // The order is left, top, right, bottom, centre, then the corners top left, top right, bottom
    // left, bottom right. AddFrame() hands out its colours in this order.
    const Engine::Rect expected[] = {{0, 2, 1, 5}, {1, 0, 6, 2}, {7, 2, 3, 5}, {1, 7, 6, 1}, {1, 2, 6, 5}, {0, 0, 1, 2},
        {7, 0, 3, 2}, {0, 7, 1, 1}, {7, 7, 3, 1}};
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].mX, expected[i].mX) << i;
        EXPECT_EQ(parts[i].mY, expected[i].mY) << i;
        EXPECT_EQ(parts[i].mWidth, expected[i].mWidth) << i;
        EXPECT_EQ(parts[i].mHeight, expected[i].mHeight) << i;
    }
}

// Padding replaces the border of its side as the distance to the content and is not added to it.
// Bare, the width is 1 + 6 + 3 = 10; with a left padding of 5 it is 5 + 6 + 3 = 14, and with a
// bottom padding of 4 the height is 2 + 4 + 4 = 10.
TEST_F(TooltipTest, ContentSitsInsideThePadding)
{
    AddFrame("menu/tip");
    MakeSkin(Skin(""));
    Tooltip bare("menu/tip");
    auto content = boost::make_shared<Control>();
    content->set_dimensions({6, 4});
    bare.set_content(content);
    EXPECT_EQ(content->position(), Point(1, 2)); // no padding: right inside the border
    EXPECT_EQ(bare.dimensions(), Size(10, 7));
    EXPECT_EQ(content->parent(), &bare);

    MakeSkin(Skin("<padding left=\"5\" bottom=\"4\"/>"));
    Tooltip padded("menu/tip");
    auto inner = boost::make_shared<Control>();
    inner->set_dimensions({6, 4});
    padded.set_content(inner);
    EXPECT_EQ(inner->position(), Point(5, 2));
    EXPECT_EQ(padded.dimensions(), Size(14, 10));
}

// A flip swaps borders and paddings together and moves content that is already set. Flipped both
// ways, the padding of 4 lies on the right, so the content starts at the former right border, 3,
// and the former bottom border, 1.
TEST_F(TooltipTest, FlipsMirrorTheFrameAndSwapTheSides)
{
    AddFrame("menu/tip");
    MakeSkin(Skin("<padding left=\"4\"/>"));
    Tooltip tip("menu/tip");
    auto content = boost::make_shared<Control>();
    content->set_dimensions({5, 7});
    tip.set_content(content);
    ExpectLooks(tip, "gui/tooltip_plain");

    tip.flip_horizontally();
    tip.flip_vertically();
    EXPECT_TRUE(tip.flipped_horizontally());
    EXPECT_TRUE(tip.flipped_vertically());
    EXPECT_EQ(tip.border_left(), 3);
    EXPECT_EQ(tip.border_top(), 1);
    EXPECT_EQ(tip.padding_right(), 4);
    EXPECT_EQ(content->position(), Point(3, 1));
    ExpectLooks(tip, "gui/tooltip_flipped_both");

    // Flipping is a toggle, so a second call undoes the first and leaves the other direction
    // alone.
    tip.flip_horizontally(); // only the top-bottom mirror stays
    EXPECT_FALSE(tip.flipped_horizontally());
    EXPECT_EQ(tip.border_left(), 1);
    EXPECT_EQ(tip.padding_left(), 4);
    EXPECT_EQ(content->position(), Point(4, 1));
    ExpectLooks(tip, "gui/tooltip_flipped_vertically");
}

TEST_F(TooltipTest, TextTooltipsTakeTheirTextFontAndWidth)
{
    AddFrame("menu/tip");
    Engine::TestFont* font = mResources.AddFont("menu/tip/font");
    MakeSkin(Skin(""), "<menu><tip><text>Default</text></tip><key>Translated</key></menu>");
    set_screen_size(640, 480);
    // Empty text falls back to the tooltip's own entry in the language file, a known key is
    // translated, and anything else is shown as it stands.
    const struct {
        const wchar_t* given;
        const wchar_t* shown;
    } texts[] = {{L"", L"Default"}, {L"menu/key", L"Translated"}, {L"plain words", L"plain words"}};
    for (const auto& t : texts) {
        TextTooltip tip("menu/tip", t.given);
        EXPECT_EQ(tip.text(), t.shown);
        EXPECT_EQ(tip.static_text().spot().font(), font);
    }
    // 27 characters of 8 pixels wrap at 213 pixels: 26 on the first line.
    TextTooltip wide("menu/tip", std::wstring(27, L'x'));
    // 26 x 8 = 208 wide, and two lines of 10 with a gap of 2 make 22. The borders add 1 + 3 and 2
    // + 1, which gives 212 by 25.
    EXPECT_EQ(wide.static_text().dimensions(), Size(208, 22));
    EXPECT_EQ(wide.static_text().position(), Point(1, 2));
    EXPECT_EQ(wide.dimensions(), Size(212, 25));

    MakeSkin(Skin(""));
    // Declared outside the macro, so the tooltip lives on to the end of the test.
    std::unique_ptr<TextTooltip> fontless;
    EXPECT_NO_THROW(fontless = std::make_unique<TextTooltip>("menu/tip", L"abc"));
}

} // namespace
