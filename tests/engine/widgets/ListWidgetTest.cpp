/*
 * Checks list widgets both alone and chained as columns of a table, where adding, removing,
 * sorting, selecting and scrolling must keep the rows of all columns together. Table links a names
 * column and a scores column in both directions; tests change one and read the other. Other tests
 * attach a scroll bar, draw into a memory image and read the font's recorded draw calls, or send
 * mouse events through a manager and compare the listener's log.
 */
#include "engine/widgets/ListWidget.h"

#include "WidgetTestSupport.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/widgets/ListListener.h"
#include "engine/widgets/ScrollbarWidget.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace WidgetTest;

namespace {

class TallFont : public TestFont {
public:
    int GetHeight() override { return 16; }
    // Without this a copy would be a plain TestFont and lose the height of 16.
    Font* Duplicate() override { return new TallFont(); }
};

class ListRecorder : public ListListener {
public:
    std::vector<std::string> mLog;
    void OnListClick(int id, int line, int clicks) override
    {
        mLog.push_back("click " + std::to_string(id) + " " + std::to_string(line) + " " + std::to_string(clicks));
    }
    void OnListClosed(int id) override { mLog.push_back("closed " + std::to_string(id)); }
    void OnListHighlight(int id, int oldLine, int newLine) override
    {
        mLog.push_back("hilite " + std::to_string(id) + " " + std::to_string(oldLine) + ">" + std::to_string(newLine));
    }
};

// Joins the lines with commas, so that a whole column compares as one string.
std::string Lines(const ListWidget& list)
{
    std::string out;
    for (const std::wstring& line : list.mLines)
        out += (out.empty() ? "" : ",") + platform::WideToCp1251(line);
    return out;
}

// Two chained columns: names (head) and scores (child).
struct Table {
    TestFont font;
    ListRecorder listener;
    ListWidget names{1, &font, &listener};
    ListWidget scores{2, &font, &listener};

    Table()
    {
        // Both links are needed: a change to the head goes down to the child, and a call on the
        // child finds its way up to the head.
        names.mChildList = &scores;
        scores.mParentList = &names;
    }
};

TEST(ListWidget, AlphabeticalAddKeepsTheColumnsInStep)
{
    Table t;
    t.names.AddLine(L"mike", true);
    t.names.AddLine(L"anna", true);
    // Changed before "john" is added, so that only this line should carry the new colour, in both
    // columns.
    t.names.SetColor(ListWidget::COLOR_TEXT, Color(1, 2, 3));
    int row = t.names.AddLine(L"john", true);
    // "john" sorts between "anna" and "mike", so the returned row is 1, not the end of the list.
    EXPECT_EQ(row, 1);
    EXPECT_EQ(Lines(t.names), "anna,john,mike");
    // A row added to the head gets a "-" in the child as a placeholder until SetLine fills it.
    EXPECT_EQ(Lines(t.scores), "-,-,-");
    t.scores.SetLine(1, L"40");
    EXPECT_EQ(Lines(t.scores), "-,40,-");
    ASSERT_EQ(t.scores.mLineColors.size(), 3u);
    EXPECT_EQ(t.scores.mLineColors[1], Color(1, 2, 3));
    // Without alphabetical order the line goes to the end, whatever its text.
    EXPECT_EQ(t.names.AddLine(L"zed", false), 3);
    EXPECT_EQ(t.names.FindLine(L"john"), 1);
    EXPECT_EQ(t.names.FindLine(L"nobody"), -1);
}

TEST(ListWidget, RemovingLinesKeepsTheSelectionOnItsLine)
{
    struct Case {
        int removed;
        // The selection starts at 2, on "c". Removing "a" moves "c" to index 1; removing "c"
        // itself leaves 2, which is now "d". The indexes -1 and 9 are out of range and change
        // nothing.
        int selectionAfter;
        const char* lines;
    } cases[] = {
        {0, 1, "b,c,d"}, // a line before it: the index follows the line down
        {2, 2, "a,b,d"}, // the selected line itself: the index stays
        {3, 2, "a,b,c"}, // a line after it: unchanged
        {-1, 2, "a,b,c,d"},
        {9, 2, "a,b,c,d"},
    };
    for (const Case& c : cases) {
        Table t;
        for (const wchar_t* line : {L"a", L"b", L"c", L"d"})
            t.names.AddLine(line, false);
        t.names.SetSelection(2);
        t.scores.RemoveLine(c.removed); // any list of the chain works on the whole chain
        EXPECT_EQ(Lines(t.names), c.lines) << c.removed;
        EXPECT_EQ(t.names.mSelectIdx, c.selectionAfter) << c.removed;
        EXPECT_EQ(t.scores.mSelectIdx, c.selectionAfter) << c.removed;
        EXPECT_EQ(t.scores.GetLineCount(), t.names.GetLineCount());
    }
}

TEST(ListWidget, SortingByChainedKeys)
{
    Table t;
    // Pads number keys with zeros to three places, because keys compare as text: "12" would come
    // before "7", but "007" comes before "012".
    t.scores.mMaxNumericPlaces = 3;
    const std::pair<const wchar_t*, const wchar_t*> rows[] = {{L"bob", L"12"}, {L"al", L"7"}, {L"cy", L"12"}};
    for (const auto& row : rows) {
        int i = t.names.AddLine(row.first, false);
        t.scores.SetLine(i, row.second);
    }
    EXPECT_EQ(t.scores.GetSortKey(1), L"007");
    t.names.mSortFromChild = true; // score first, then name
    EXPECT_EQ(t.names.GetSortKey(0), L"012bob");
    t.names.Sort(true);
    // The keys are "007al", "012bob" and "012cy", so the name decides between the two equal
    // scores.
    EXPECT_EQ(Lines(t.names), "al,bob,cy");
    EXPECT_EQ(Lines(t.scores), "7,12,12");
    t.names.Sort(false);
    const std::string once = Lines(t.names);
    t.names.Sort(false);
    // Sorting a sorted list again must not change it, not even reverse it.
    EXPECT_EQ(Lines(t.names), once);
    EXPECT_EQ(once, "cy,bob,al");
    EXPECT_EQ(Lines(t.scores), "12,12,7");
}

TEST(ListWidget, PageSizeWheelAndScrolling)
{
    TallFont font;
    ListRecorder listener;
    ListWidget list(1, &font, &listener);
    ListWidget column(2, &font, &listener);
    list.mChildList = &column;
    column.mParentList = &list;
    // No fixed item height: the lines take the font's height of 16.
    list.mItemHeight = -1;
    ScrollbarWidget bar(5, &list);
    list.mScrollbar = &bar;
    for (int i = 0; i < 20; ++i)
        list.AddLine(std::to_wstring(i), false);
    EXPECT_EQ(bar.mMaximum, 20.0);
    list.Resize(0, 0, 100, 100);
    // The height less 8 for the margins, in lines: (100 - 8) / 16 = 5.75. The fraction is kept and
    // passed on to the scroll bar.
    EXPECT_EQ(list.mPageSize, 5.75);
    EXPECT_EQ(bar.mPageSize, 5.75);
    // One wheel notch is 120, and a negative value scrolls down. The notch moves five lines, and
    // bar, list and chained column all take the new position.
    list.MouseWheel(-120);
    EXPECT_EQ(bar.mValue, 5.0);
    EXPECT_EQ(list.mPosition, 5.0);
    EXPECT_EQ(column.mPosition, 5.0);
    list.MouseWheel(120);
    EXPECT_EQ(list.mPosition, 0.0);
    list.Resize(0, 0, 100, 20); // not room for one line plus the margins
    // (20 - 8) / 16 would be 0.75; the page size does not fall below one line.
    EXPECT_EQ(list.mPageSize, 1.0);
    EXPECT_EQ(list.GetPreferredHeight(), 16 * 20 + 8);
    // The widest lines have two digits at 8 pixels each, plus 16. With no lines only the 16
    // remain.
    EXPECT_EQ(list.GetPreferredWidth(), 2 * 8 + 16);
    list.RemoveAll();
    EXPECT_EQ(bar.mMaximum, 0.0);
    EXPECT_EQ(column.GetLineCount(), 0);
    EXPECT_EQ(list.GetPreferredWidth(), 16);
}

TEST(ListWidget, DrawsTheVisibleLinesInTheirColours)
{
    struct Case {
        const char* name;
        // Selected text uses colour 5, which exists only if the list holds at least six colours.
        // With five, the line keeps its own colour.
        size_t colourCount;
        unsigned selectedText;
    } cases[] = {
        {"selected text in colour 5", 6, 0xFFFFFFFFu},
        {"five colours: the line's own colour", 5, 0xFF000000u},
    };
    for (const Case& c : cases) {
        TestFont font;
        ListWidget list(1, &font, nullptr);
        for (const wchar_t* line : {L"a", L"b", L"c", L"d"})
            list.AddLine(line, false);
        list.Resize(0, 0, 100, 100);
        list.mColors.resize(c.colourCount);
        list.SetLineColor(L"b", Color(255, 0, 0));
        list.OnScrollPositionChanged(0, 1.0); // the first line is scrolled away
        list.SetSelection(2);
        list.mHiliteIdx = 3;
        MemoryImage screen;
        screen.Create(100, 100);
        Graphics g(&screen);
        list.Draw(&g);
        // Line i is drawn at y = (i - position) * 10 + 4, text on its baseline 8 below.
        ASSERT_EQ(font.mDrawCalls.size(), 3u) << c.name;
        const struct {
            const wchar_t* text;
            int y;
            unsigned colour;
        } expected[] = {{L"b", 12, 0xFFFF0000u}, {L"c", 22, c.selectedText}, {L"d", 32, 0xFF00C000u}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(font.mDrawCalls[i].mText, expected[i].text) << c.name;
            EXPECT_EQ(font.mDrawCalls[i].mX, 4) << c.name;
            EXPECT_EQ(font.mDrawCalls[i].mY, expected[i].y) << c.name;
            EXPECT_EQ(font.mDrawCalls[i].mColor, expected[i].colour) << c.name;
        }
        const uint32_t* bits = screen.GetBits();
        EXPECT_EQ(bits[18 * 100 + 50], 0xFF000080u) << c.name; // selection fill of line 2
        EXPECT_EQ(bits[8 * 100 + 50], 0xFFFFFFFFu) << c.name; // background
    }
}

TEST(ListWidget, HighlightFollowsTheMouseAndClicksReportIt)
{
    FakeApp app;
    WidgetManager manager(&app);
    manager.SetMouseRects(Rect(0, 0, 400, 400), Rect(0, 0, 400, 400));
    TestFont font;
    ListRecorder listener;
    ListWidget list(3, &font, &listener);
    for (const wchar_t* line : {L"a", L"b", L"c"})
        list.AddLine(line, false);
    list.Resize(10, 10, 100, 100);
    manager.AddWidget(&list);

    manager.MouseMove(20, 10 + 4 + 10 + 2); // second line (item height 10)
    EXPECT_EQ(app.LastCursor(), 1);
    // The click count 2 is passed on and ends up as the last number of "click 3 1 2".
    manager.MouseDown(20, 26, 2);
    manager.MouseUp(20, 26, 2);
    manager.MouseMove(20, 80); // below the last line: once
    manager.MouseMove(20, 90);
    EXPECT_EQ(app.LastCursor(), 0);
    manager.MouseMove(20, 15);
    manager.MouseMove(200, 200); // leaving
    manager.RemoveWidget(&list);
    // The second move below the last line adds no entry, as the highlight was already -1. Taking
    // the list out of the manager is what reports "closed".
    EXPECT_EQ(
        Join(listener.mLog), "hilite 3 -1>1 | click 3 1 2 | hilite 3 1>-1 | hilite 3 -1>0 | hilite 3 0>-1 | closed 3");
}

} // namespace
