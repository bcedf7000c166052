/*
 * Keeps text lines with a parallel list of colours and draws the visible ones, alone or as one
 * column of a chain. Adding, removing and sorting walk the chain from its head, so that one index
 * means the same row in each column. The scroll bar's value comes in through
 * OnScrollPositionChanged and becomes mPosition, counted in lines and possibly fractional.
 * MouseMove turns that position and the mouse height into the highlighted row, and MouseDown
 * reports that row to the listener.
 */
#include "engine/widgets/ListWidget.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/widgets/ListListener.h"
#include "engine/widgets/ScrollbarWidget.h"
#include "engine/widgets/WidgetManager.h"
#include "engine/widgets/WidgetSeams.h"

#include <algorithm>
#include <numeric>

namespace Engine {

namespace {
// The rows follow the order of ColorIndex, so the fourth one, green, is COLOR_HILITE.
const int kListColors[][3] = {
    {255, 255, 255},
    {255, 255, 255},
    {0, 0, 0},
    {0, 192, 0},
    {0, 0, 128},
    {255, 255, 255},
};
} // namespace

// The row height is fixed from the font here; without a font it becomes -1, which makes LineHeight
// ask the font at each call.
ListWidget::ListWidget(int id, Font* font, ListListener* listener)
    : mId(id), mFont(font), mListListener(listener), mItemHeight(font != nullptr ? font->GetHeight() : -1)
{
    SetColorsRGB(kListColors);
}

ListWidget::~ListWidget() = default;

// The chain-wide loops start here, so they may be called on any column.
ListWidget* ListWidget::GetHead()
{
    ListWidget* head = this;
    while (head->mParentList != nullptr)
        head = head->mParentList;
    return head;
}

// Returns 0 when there is neither a fixed height nor a font, so callers must test the result
// before dividing by it.
int ListWidget::LineHeight() const
{
    if (mItemHeight != -1)
        return mItemHeight;
    return mFont != nullptr ? mFont->GetHeight() : 0;
}

void ListWidget::SetAppCursor(int cursorNum)
{
    if (mWidgetManager != nullptr && mWidgetManager->mApp != nullptr)
        mWidgetManager->mApp->SetCursor(cursorNum);
}

std::wstring ListWidget::GetLine(int index)
{
    if (index < 0 || index >= static_cast<int>(mLines.size()))
        return std::wstring();
    return mLines[static_cast<size_t>(index)];
}

int ListWidget::GetLineCount() { return static_cast<int>(mLines.size()); }

// Gives the first exact match, or -1 if there is none.
int ListWidget::FindLine(const std::wstring& line)
{
    for (size_t i = 0; i < mLines.size(); ++i)
        if (mLines[i] == line)
            return static_cast<int>(i);
    return -1;
}

// Inserts a row into the whole chain and returns its index. This column gets the text and the
// others a "-" placeholder, which SetLine can replace later. The alphabetical place is found in
// this column alone, before the first greater line: adding "b" to "a", "c" gives index 1. A line
// equal to existing ones goes after them.
int ListWidget::AddLine(const std::wstring& line, bool alphabetical)
{
    size_t index = mLines.size();
    if (alphabetical) {
        for (size_t i = 0; i < mLines.size(); ++i) {
            if (line < mLines[i]) {
                index = i;
                break;
            }
        }
    }
    const Color color = GetColor(COLOR_TEXT);
    for (ListWidget* list = GetHead(); list != nullptr; list = list->mChildList) {
        // A column with fewer lines takes the new one at its end, since inserting past the end
        // would be undefined.
        size_t at = std::min(index, list->mLines.size());
        list->mLines.insert(list->mLines.begin() + static_cast<std::ptrdiff_t>(at), list == this ? line : L"-");
        size_t colorAt = std::min(index, list->mLineColors.size());
        list->mLineColors.insert(list->mLineColors.begin() + static_cast<std::ptrdiff_t>(colorAt), color);
        list->MarkDirty();
    }
    // The bar counts in lines, so its maximum is the line count.
    if (mScrollbar != nullptr)
        mScrollbar->SetMaximum(static_cast<double>(mLines.size()));
    return static_cast<int>(index);
}

void ListWidget::SetLine(int index, const std::wstring& line)
{
    if (index < 0 || index >= static_cast<int>(mLines.size()))
        return;
    mLines[static_cast<size_t>(index)] = line;
    MarkDirty();
}

// Colours the row across the chain; a column too short to have it is skipped.
void ListWidget::SetLineColor(int index, const Color& color)
{
    for (ListWidget* list = GetHead(); list != nullptr; list = list->mChildList) {
        if (index < 0 || index >= static_cast<int>(list->mLineColors.size()))
            continue;
        list->mLineColors[static_cast<size_t>(index)] = color;
        list->MarkDirty();
    }
}

// FindLine's -1 for an unknown text fails the index check of the other overload, so nothing
// changes. Among duplicates the first is coloured.
void ListWidget::SetLineColor(const std::wstring& line, const Color& color) { SetLineColor(FindLine(line), color); }

// Removes the row from the whole chain. The index is checked against this column first, then
// against the length of each other column before erasing.
void ListWidget::RemoveLine(int index)
{
    if (index < 0 || index >= static_cast<int>(mLines.size()))
        return;
    for (ListWidget* list = GetHead(); list != nullptr; list = list->mChildList) {
        if (index < static_cast<int>(list->mLines.size()))
            list->mLines.erase(list->mLines.begin() + index);
        if (index < static_cast<int>(list->mLineColors.size()))
            list->mLineColors.erase(list->mLineColors.begin() + index);
        // The selection stays on the same line when a line before it goes.
        if (index < list->mSelectIdx)
            --list->mSelectIdx;
        list->MarkDirty();
    }
    // A lower maximum can make the bar clamp its value, in which case it reports the new position
    // to its own listener.
    if (mScrollbar != nullptr)
        mScrollbar->SetMaximum(static_cast<double>(mLines.size()));
}

// Empties the whole chain and drops highlight and selection without calling OnListHighlight.
void ListWidget::RemoveAll()
{
    for (ListWidget* list = GetHead(); list != nullptr; list = list->mChildList) {
        list->mLines.clear();
        list->mLineColors.clear();
        list->mHiliteIdx = -1;
        list->mSelectIdx = -1;
        list->MarkDirty();
    }
    if (mScrollbar != nullptr)
        mScrollbar->SetMaximum(0.0);
}

// The index is stored unchecked: -1, or one that no line has, simply matches no row in Draw.
void ListWidget::SetSelection(int index)
{
    for (ListWidget* list = GetHead(); list != nullptr; list = list->mChildList) {
        list->mSelectIdx = index;
        list->MarkDirty();
    }
}

int ListWidget::GetPreferredWidth()
{
    int widest = 0;
    if (mFont != nullptr)
        for (const std::wstring& line : mLines)
            widest = std::max(widest, mFont->GetStringWidth(line));
    return widest + 16;
}

// The extra 8 is the 4 pixels that Draw keeps free above and below the rows: five lines of 12 give
// 68.
int ListWidget::GetPreferredHeight() { return LineHeight() * static_cast<int>(mLines.size()) + 8; }

// Builds the text that Sort compares. Leading zeros make numbers sort by value: with
// mMaxNumericPlaces 3, "7" and "12" become "007" and "012", whereas unpadded "12" would come
// before "7". The keys of the following columns are joined on recursively; mSortFromChild puts
// them in front, so that they weigh more than this column's own text.
std::wstring ListWidget::GetSortKey(int index)
{
    std::wstring key = GetLine(index);
    if (static_cast<int>(key.size()) < mMaxNumericPlaces)
        key.insert(0, static_cast<size_t>(mMaxNumericPlaces) - key.size(), L'0');
    if (mChildList == nullptr)
        return key;
    return mSortFromChild ? mChildList->GetSortKey(index) + key : key + mChildList->GetSortKey(index);
}

// Sorts the rows by keys built from this column and those after it, then applies the same order to
// the whole chain, including columns before it.
void ListWidget::Sort(bool ascending)
{
    const int count = static_cast<int>(mLines.size());
    std::vector<std::wstring> keys;
    keys.reserve(static_cast<size_t>(count));
    // Keys are built once up front, because GetSortKey recurses through the columns and the passes
    // below compare each key many times.
    for (int i = 0; i < count; ++i)
        keys.push_back(GetSortKey(i));
    std::vector<int> order(static_cast<size_t>(count));
    // Holds the old index of the row now at each place: ascending "c", "a", "b" ends as 1, 2, 0.
    std::iota(order.begin(), order.end(), 0);
    for (int pass = count - 1; pass >= 1; --pass) {
        for (int j = 0; j < pass; ++j) {
            const std::wstring& a = keys[static_cast<size_t>(j)];
            const std::wstring& b = keys[static_cast<size_t>(j + 1)];
            // Strict comparisons leave equal keys unswapped, so such rows keep their relative
            // order in both directions.
            if ((ascending && a > b) || (!ascending && a < b)) {
                std::swap(keys[static_cast<size_t>(j)], keys[static_cast<size_t>(j + 1)]);
                std::swap(order[static_cast<size_t>(j)], order[static_cast<size_t>(j + 1)]);
            }
        }
    }
    // Each column is rebuilt from the old indices; the length checks skip rows that a shorter
    // column does not have.
    for (ListWidget* list = GetHead(); list != nullptr; list = list->mChildList) {
        std::vector<std::wstring> lines;
        std::vector<Color> colors;
        for (int index : order) {
            if (index < static_cast<int>(list->mLines.size()))
                lines.push_back(list->mLines[static_cast<size_t>(index)]);
            if (index < static_cast<int>(list->mLineColors.size()))
                colors.push_back(list->mLineColors[static_cast<size_t>(index)]);
        }
        list->mLines.swap(lines);
        list->mLineColors.swap(colors);
        list->MarkDirty();
    }
}

// Leaving the manager counts as closing; the listener is told after the base class has done its
// part.
void ListWidget::OnRemovedFromManager(WidgetManager* manager)
{
    Widget::OnRemovedFromManager(manager);
    if (mListListener != nullptr)
        mListListener->OnListClosed(mId);
}

// Moves the next column and the scroll bar along with this list in the manager's order; without a
// manager there is nothing to reorder.
void ListWidget::OrderChanged()
{
    if (mWidgetManager == nullptr)
        return;
    if (mChildList != nullptr)
        mWidgetManager->PlaceInFront(mChildList, this);
    if (mScrollbar != nullptr)
        mWidgetManager->PlaceInFront(mScrollbar, this);
}

// Passes the colour on towards the end of the chain, not back to the head, so a call on the head
// reaches all columns.
void ListWidget::SetColor(int index, const Color& color)
{
    // The columns of a chain share their colours.
    Widget::SetColor(index, color);
    if (mChildList != nullptr)
        mChildList->SetColor(index, color);
}

// Works out the page size in lines, which may be fractional: height 128 with rows of 16 gives (128
// - 8) / 16 = 7.5. It stays at 1 when no more than one row fits or the row height is 0, which also
// avoids dividing by zero.
void ListWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    const int h = LineHeight();
    mPageSize = 1.0;
    if (h > 0 && h + 8 < height)
        mPageSize = (height - 8.0) / h;
    if (mScrollbar != nullptr)
        mScrollbar->SetPageSize(mPageSize);
}

// Hands the position down the chain first, so the columns after this one scroll with it.
void ListWidget::OnScrollPositionChanged(int id, double value)
{
    if (mChildList != nullptr)
        mChildList->OnScrollPositionChanged(id, value);
    mPosition = value;
    MarkDirty();
}

// Moves five lines per event, whatever the size of delta; a positive one goes towards the start.
// SetValue clamps at both ends.
void ListWidget::MouseWheel(int delta)
{
    if (mScrollbar == nullptr)
        return;
    if (delta > 0)
        mScrollbar->SetValue(mScrollbar->mValue - 5.0);
    else if (delta < 0)
        mScrollbar->SetValue(mScrollbar->mValue + 5.0);
}

// Finds the row under the mouse and highlights it across the chain.
void ListWidget::MouseMove(int, int y)
{
    const int h = LineHeight();
    int line = -1;
    if (h > 0) {
        // The reverse of the row placement in Draw: with rows of 16, position 2.5 and y 44, 40 /
        // 16 + 2.5 gives row 5. Places past the last line become -1.
        line = static_cast<int>((y - 4) / static_cast<double>(h) + mPosition);
        if (line < 0 || line >= static_cast<int>(mLines.size()))
            line = -1;
    }
    // Mouse moves within one row stop here, which spares the listeners repeated calls and the
    // lists a redraw.
    if (line == mHiliteIdx)
        return;
    for (ListWidget* list = GetHead(); list != nullptr; list = list->mChildList) {
        const int old = list->mHiliteIdx;
        list->mHiliteIdx = line;
        // Each column tells its own listener, under its own id.
        if (list->mListListener != nullptr && old != line)
            list->mListListener->OnListHighlight(list->mId, old, line);
        list->MarkDirty();
    }
    SetAppCursor(mHiliteIdx != -1 && mDoFingerWhenHilited ? 1 : 0);
}

// Clears the highlight across the chain; listeners hear of it just where a row was highlighted.
void ListWidget::MouseLeave()
{
    for (ListWidget* list = GetHead(); list != nullptr; list = list->mChildList) {
        const int old = list->mHiliteIdx;
        list->mHiliteIdx = -1;
        if (list->mListListener != nullptr && old != -1)
            list->mListListener->OnListHighlight(list->mId, old, -1);
        list->MarkDirty();
    }
    SetAppCursor(0);
}

// Uses the row found by the last MouseMove, not the click's own coordinates, and ignores clicks
// where nothing is highlighted. It selects nothing itself: a listener that wants a selection calls
// SetSelection.
void ListWidget::MouseDown(int, int, int, int clickCount)
{
    if (mHiliteIdx != -1 && mListListener != nullptr)
        mListListener->OnListClick(mId, mHiliteIdx, clickCount);
}

void ListWidget::Draw(Graphics* g)
{
    g->SetColor(GetColor(COLOR_BKG));
    g->FillRect(0, 0, mWidth, mHeight);
    if (mFont != nullptr) {
        // Two clipped copies are used: text stays 4 pixels inside on each side, while selection
        // bars may span the full width. The outline is drawn later through g itself, so it can
        // reach the edges.
        Graphics text(*g);
        text.ClipRect(4, 4, mWidth - 8, mHeight - 8);
        text.SetFont(mFont);
        Graphics fill(*g);
        fill.ClipRect(0, 4, mWidth, mHeight - 8);

        const int first = static_cast<int>(mPosition);
        // The extra row covers one cut off at the bottom: position 2.9 with page 7.5 shows lines
        // up to 10.4, so rows 2 to 10 are drawn.
        const int last = std::min(static_cast<int>(mLines.size()) - 1, static_cast<int>(mPageSize) + first + 1);
        int h;
        int textOffset;
        if (mItemHeight == -1) {
            h = mFont->GetHeight();
            textOffset = 0;
        } else {
            h = mItemHeight;
            // Centres the text in a row of another height: height 20 with a font of 14 moves it
            // down 3.
            textOffset = (mItemHeight - mFont->GetHeight()) / 2;
        }
        for (int i = std::max(first, 0); i <= last; ++i) {
            // A fractional position puts the first row partly above the clip area: row 2 at
            // position 2.5 with height 16 starts at -4.
            const int y = static_cast<int>((i - mPosition) * h) + 4;
            if (i == mSelectIdx || (i == mHiliteIdx && mDrawSelectWhenHilited)) {
                fill.SetColor(GetColor(COLOR_SELECT));
                fill.FillRect(0, y, mWidth, h);
            }
            Color color;
            // The highlight colour wins over the selection colour, and that over the line's own.
            // The size test is needed because COLOR_SELECT_TEXT is index 5 and the colour table
            // may be shorter.
            if (i == mHiliteIdx)
                color = GetColor(COLOR_HILITE);
            else if (i == mSelectIdx && mColors.size() > 5)
                color = GetColor(COLOR_SELECT_TEXT);
            else
                color = i < static_cast<int>(mLineColors.size()) ? mLineColors[static_cast<size_t>(i)]
                                                                 : GetColor(COLOR_TEXT);
            const std::wstring& line = mLines[static_cast<size_t>(i)];
            int x;
            if (mJustify == 0)
                x = 4;
            else if (mJustify == 1)
                x = (mWidth - mFont->GetStringWidth(line)) / 2;
            else
                x = mWidth - mFont->GetStringWidth(line) - 4;
            text.SetColor(color);
            text.DrawString(line, x, y + mFont->GetAscent() + textOffset);
        }
    }
    if (mDrawOutline) {
        g->SetColor(GetColor(COLOR_OUTLINE));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}

} // namespace Engine
