// The skinned list box: shortened lines with their full text kept, the scroll bar that exists
// exactly while the lines do not fit, selection after removals, click routing through the shared
// listener, one-line arrow steps and the skinned drawing.
#include "library/ui/gui/ListBox.h"

#include "engine/widgets/ListListener.h"
#include "engine/widgets/Widget.h"
#include "library/ui/gui/ScrollBar.h"
#include "tests/library/ui/gui/GuiFixture.h"

#include <vector>

namespace {

using namespace tovak::ui;

// The tests describe a list in a small skin, build a ListBox on it inside a bare parent widget and
// read back its lines, selection or scroll bar. Stage prepares font and skin, so it runs before
// the box is constructed. Clicks and arrow presses come from calling the listeners directly,
// without a window. The last two tests draw into a memory image and compare it with a stored
// picture.
class ListBoxTest : public guitest::GuiTest {
protected:
    // A box of the given size at (0, 0) with the test font (8 pixels a character, 10 high).
    void Stage(int width, int height, const std::string& extra = "", bool font = true)
    {
        // Passing false leaves the font id to whatever the test itself registered under it.
        if (font)
            mResources.AddFont("menu/list/font");
        MakeSkin("<menu><list position=\"0; 0\" dimensions=\"" + std::to_string(width) + "; " + std::to_string(height)
            + "\">" + extra + "</list></menu>");
    }

    // As a member it is destroyed after the boxes, which are locals of the test bodies.
    Engine::Widget mParent;
};

// Eight characters take 64 pixels and fit the 94 wide box, while nine take 72 and do not. Five
// characters and three dots are 64 pixels again, and item_text still returns the text that GetLine
// no longer shows.
TEST_F(ListBoxTest, LinesTooWideAreShortenedButKeepTheirText)
{
    Stage(94, 200);
    ListBox box(mParent, "menu/list");
    EXPECT_EQ(box.add_item(L"abcdefgh"), 0);
    EXPECT_EQ(box.add_item(L"abcdefghi"), 1);
    EXPECT_EQ(box.GetLine(0), L"abcdefgh");
    EXPECT_EQ(box.GetLine(1), L"abcde...");
    EXPECT_EQ(box.item_text(1), L"abcdefghi");
    EXPECT_TRUE(mParent.HasWidget(&box));
}

TEST_F(ListBoxTest, WithoutAFontNothingIsShortened)
{
    Stage(20, 200);
    ListBox box(mParent, "menu/list");
    // The 19 characters would take 152 pixels in a box 20 wide, so only the missing font keeps the
    // line whole.
    box.mFont = nullptr;
    box.add_item(L"a long line of text");
    EXPECT_EQ(box.GetLine(0), L"a long line of text");
}

TEST_F(ListBoxTest, FontIdThatIsNoFontIsAnError)
{
    // An image takes the font's id, so the id exists but cannot serve as a font.
    mResources.AddImage("menu/list/font", 1, 1);
    Stage(20, 200, "", false);
    EXPECT_THROW(ListBox(mParent, "menu/list"), std::exception);
}

// Lines are 10 high, so four take 40 of the 50 pixels and need no bar. A fifth, filling all 50,
// already brings one. Back at four lines it goes, and seven bring it again until the box is
// cleared.
TEST_F(ListBoxTest, ScrollBarExistsWhileLinesDoNotFit)
{
    Stage(100, 50);
    ListBox box(mParent, "menu/list");
    for (int i = 0; i < 4; ++i)
        box.add_item(L"x");
    EXPECT_EQ(box.scroll_bar(), nullptr);
    box.add_item(L"x");
    ASSERT_NE(box.scroll_bar(), nullptr);
    EXPECT_EQ(box.scroll_bar()->list(), &box);
    EXPECT_EQ(box.mScrollbar, box.scroll_bar());
    EXPECT_TRUE(box.HasWidget(box.scroll_bar()));
    box.remove_item(0);
    EXPECT_EQ(box.scroll_bar(), nullptr);
    EXPECT_EQ(box.mScrollbar, nullptr);
    for (int i = 0; i < 3; ++i)
        box.add_item(L"x");
    ASSERT_NE(box.scroll_bar(), nullptr);
    box.clear();
    EXPECT_EQ(box.scroll_bar(), nullptr);
    EXPECT_EQ(box.line_count(), 0);
    EXPECT_TRUE(box.item_text(0).empty());
}

TEST_F(ListBoxTest, RemovalKeepsTheSelectionOnALine)
{
    Stage(100, 200);
    ListBox box(mParent, "menu/list");
    box.add_item(L"only");
    box.on_line_clicked(0);
    box.remove_item(0);
    EXPECT_EQ(box.selected_index(), -1);

    for (const wchar_t* text : {L"a", L"b", L"c"})
        box.add_item(text);
    box.on_line_clicked(2);
    box.remove_item(2);
    EXPECT_EQ(box.selected_index(), 1);
    EXPECT_EQ(box.item_text(1), L"b");
}

// The shared listener finds the box by id. One click selects the line and calls the click handler,
// two call only the double click handler and leave the selection at 2, and a count of three or an
// unknown id changes nothing.
TEST_F(ListBoxTest, ClickCountsChooseTheHandler)
{
    Stage(100, 200);
    ListBox box(mParent, "menu/list");
    for (const wchar_t* text : {L"a", L"b", L"c"})
        box.add_item(text);
    std::vector<int> clicks, doubles;
    box.set_on_click([&](int line) { clicks.push_back(line); });
    box.set_on_double_click([&](int line) { doubles.push_back(line); });

    Engine::ListListener& listener = ListBox::listener();
    listener.OnListClick(box.id(), 2, 1);
    EXPECT_EQ(clicks, std::vector<int>{2});
    EXPECT_EQ(box.selected_index(), 2);
    listener.OnListClick(box.id(), 1, 2);
    EXPECT_EQ(doubles, std::vector<int>{1});
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(box.selected_index(), 2);
    listener.OnListClick(box.id(), 0, 3);
    listener.OnListClick(box.id() + 1000, 0, 1); // an id no box has
    listener.OnListHighlight(box.id() + 1000, 0, 1);
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(doubles.size(), 1u);
    EXPECT_EQ(box.selected_index(), 2);
}

TEST_F(ListBoxTest, IdsStartAfterTheLastAndAreNeverReused)
{
    Stage(100, 200);
    int first = 0;
    {
        ListBox box(mParent, "menu/list");
        first = box.id();
        EXPECT_GE(first, 1);
        EXPECT_EQ(ListBox::find(first), &box);
    }
    EXPECT_EQ(ListBox::find(first), nullptr);
    ListBox next(mParent, "menu/list");
    // The counter goes on after a box is destroyed, and earlier tests may have raised it, so the
    // id is compared with the first one and not with a fixed number.
    EXPECT_EQ(next.id(), first + 1);
}

TEST_F(ListBoxTest, ArrowPressMovesOneLineAndDoesNotRepeat)
{
    Stage(100, 50);
    ListBox box(mParent, "menu/list");
    for (int i = 0; i < 10; ++i)
        box.add_item(L"x");
    ScrollBar& bar = *box.scroll_bar();
    ASSERT_NE(bar.mDownButton, nullptr);
    Engine::ButtonListener& down = *bar.mDownButton->mButtonListener;
    down.OnButtonDown(2);
    EXPECT_DOUBLE_EQ(bar.mValue, 1.0);
    EXPECT_DOUBLE_EQ(box.mPosition, 1.0);
    // Holding the button must add nothing to the step made by the press, so the value stays at 1
    // after five held calls.
    for (int i = 0; i < 5; ++i)
        down.OnButtonHeld(2);
    EXPECT_DOUBLE_EQ(bar.mValue, 1.0);
    bar.mUpButton->mButtonListener->OnButtonDown(1);
    EXPECT_DOUBLE_EQ(bar.mValue, 0.0);
}

// Only the active thumb image is left out, yet no thumb image is used at all. The length of 8
// still comes from the skin, and the bar sits at the right edge, 100 - 10 = 90.
TEST_F(ListBoxTest, MissingThumbImageLeavesTheEnginesThumb)
{
    mResources.AddImage("menu/list/scrollbar/thumb_normal", 10, 8);
    mResources.AddImage("menu/list/scrollbar/thumb_selected", 10, 8);
    Stage(100, 50, "<scrollbar dimensions=\"10; 50\"><thumb dimensions=\"10; 8\"/></scrollbar>");
    ListBox box(mParent, "menu/list");
    for (int i = 0; i < 10; ++i)
        box.add_item(L"x");
    ScrollBar& bar = *box.scroll_bar();
    EXPECT_EQ(bar.current_thumb_image(), nullptr);
    EXPECT_EQ(bar.thumb_length(), 8);
    EXPECT_EQ(bar.mX, 90);
    EXPECT_EQ(bar.mHeight, 50);
}

TEST_F(ListBoxTest, DrawsBackgroundLinesAndSelection)
{
    mResources.AddImage("menu/list/background", 70, 40, 0xFF203040);
    Stage(70, 40, "<text color=\"255; 255; 255\"/><select color=\"200; 0; 0\"/>");
    ListBox box(mParent, "menu/list");
    box.add_item(L"ab");
    box.add_item(L"abcdefgh");
    box.on_line_clicked(0);
    EXPECT_EQ(box.GetLine(1), L"ab...");
    Engine::MemoryImage target;
    target.Create(70, 40);
    Engine::Graphics g(&target);
    box.Draw(&g);
    EXPECT_TRUE(TestSupport::MatchesGolden("gui/list_box", PictureOf(target)));
}

TEST_F(ListBoxTest, DrawsTheSkinnedScrollBar)
{
    mResources.AddImage("menu/list/scrollbar/background", 10, 50, 0xFF404040);
    mResources.AddImage("menu/list/scrollbar/thumb_normal", 10, 8, 0xFF00C000);
    mResources.AddImage("menu/list/scrollbar/thumb_active", 10, 8, 0xFFC0C000);
    mResources.AddImage("menu/list/scrollbar/thumb_selected", 10, 8, 0xFFC00000);
    for (const char* arrow : {"up", "down"})
        for (const char* state : {"normal", "active", "selected"})
            mResources.AddImage(std::string("menu/list/scrollbar/buttons/") + arrow + "/" + state, 10, 10, 0xFF0000C0);
    Stage(100, 50, "<scrollbar dimensions=\"10; 50\"><thumb dimensions=\"10; 8\"/></scrollbar>");
    ListBox box(mParent, "menu/list");
    for (int i = 0; i < 10; ++i)
        box.add_item(L"x");
    ScrollBar& bar = *box.scroll_bar();
    bar.SetValue(3.0);
    // The thumb's place depends on the value, so it is read after SetValue. One pixel below its
    // top the mouse is over the thumb.
    const int thumb = bar.GetThumbPosition();
    bar.MouseMove(5, thumb + 1);
    EXPECT_NE(bar.current_thumb_image(), nullptr);
    Engine::MemoryImage target;
    target.Create(10, 50);
    Engine::Graphics g(&target);
    bar.Draw(&g);
    EXPECT_TRUE(TestSupport::MatchesGolden("gui/list_scroll_bar", PictureOf(target)));
    bar.MouseLeave();
}

} // namespace
