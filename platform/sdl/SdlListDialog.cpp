/*
 * Runs a scrolling list with a single selection inside a dialog panel. The constructor measures
 * every line once, and Layout turns the measurements into a text area and up to two scroll bar
 * tracks, which then stay fixed. The input handlers change only the scroll offsets, the selection
 * and the drag state, and Paint draws from these. The scroll bars are not stored: painting and hit
 * tests lay them out from the same values, so the thumb drawn is the thumb that is hit. A choice
 * sets mResult before it calls Finish; without one it stays -1.
 */
#include "platform/sdl/SdlListDialog.h"

#include "platform/sdl/SdlDialogScrollBar.h"

#include <algorithm>

namespace platform::sdl {

namespace {

constexpr int kBarThickness = 16;
constexpr int kTextIndent = 2;
constexpr int kListWheelLines = 3;

} // namespace

// The order matters: the canvas gets its size first, and the line height and the extent must be
// final before Layout decides from them which bars are needed.
SdlListDialog::SdlListDialog(std::unique_ptr<SystemFont> font, std::vector<std::wstring> lines)
    : DialogPanel(std::move(font)), mLines(std::move(lines))
{
    const DialogRect client = mCanvas.Units(0, 0, 200, 200);
    mCanvas.Resize(client.width, client.height);
    // At least 1, because VisibleLines and OnButtonDown divide by it.
    mLineHeight = std::max(1, mCanvas.LineHeight());
    for (const std::wstring& line : mLines)
        mExtent = std::max(mExtent, mCanvas.Measure(line));
    // The indent is part of the extent, as Paint starts each line that far in; the extra character
    // leaves a gap after the widest line when scrolled fully right.
    mExtent += mCanvas.AverageCharWidth() + kTextIndent;
    Layout();
}

void SdlListDialog::Layout()
{
    mList = DialogRect{10, 10, mCanvas.Width() - 20, mCanvas.Height() - 20};
    const DialogRect inner{mList.x + 1, mList.y + 1, mList.width - 2, mList.height - 2};
    // Each bar takes room from the other's direction, so the second test sees the first bar.
    bool vertical = false;
    bool horizontal = false;
    // The second pass can only add a bar, since the room never grows, so two passes settle it.
    // With an inner area of 300 by 200, 12 lines of 16 pixels (192) and an extent of 310, the
    // first pass finds only the horizontal bar; that leaves a height of 184, so the second adds
    // the vertical one.
    for (int pass = 0; pass < 2; ++pass) {
        const int width = inner.width - (vertical ? kBarThickness : 0);
        const int height = inner.height - (horizontal ? kBarThickness : 0);
        vertical = static_cast<int>(mLines.size()) * mLineHeight > height;
        horizontal = mExtent > width;
    }
    mContent = DialogRect{inner.x, inner.y, inner.width - (vertical ? kBarThickness : 0),
        inner.height - (horizontal ? kBarThickness : 0)};
    // Both tracks end where the content ends, which leaves a square in the corner when both are
    // shown; Paint fills it.
    mVerticalTrack = vertical ? DialogRect{mContent.Right(), inner.y, kBarThickness, mContent.height} : DialogRect{};
    mHorizontalTrack
        = horizontal ? DialogRect{inner.x, mContent.Bottom(), mContent.width, kBarThickness} : DialogRect{};
}

// Counts whole lines only: 100 pixels at 16 a line give 6, and the 4 left over show the top of a
// seventh. The minimum of 1 keeps paging from standing still.
int SdlListDialog::VisibleLines() const { return std::max(1, mContent.height / mLineHeight); }

int SdlListDialog::MaxTop() const { return std::max(0, static_cast<int>(mLines.size()) - VisibleLines()); }

int SdlListDialog::MaxLeft() const { return std::max(0, mExtent - mContent.width); }

// The offsets are set nowhere else, so callers may pass values beyond either end and rely on the
// clamping here.
void SdlListDialog::ScrollTo(int top, int left)
{
    mTop = std::clamp(top, 0, MaxTop());
    mLeft = std::clamp(left, 0, MaxLeft());
}

DialogRect SdlListDialog::LineRect(int index) const
{
    return DialogRect{mContent.x, mContent.y + (index - mTop) * mLineHeight, mContent.width, mLineHeight};
}

void SdlListDialog::Select(int index)
{
    if (mLines.empty())
        return;
    mSelected = std::clamp(index, 0, static_cast<int>(mLines.size()) - 1);
    if (mSelected < mTop)
        ScrollTo(mSelected, mLeft);
    else if (mSelected >= mTop + VisibleLines())
        ScrollTo(mSelected - VisibleLines() + 1, mLeft);
}

void SdlListDialog::OnButtonUp(const SDL_MouseButtonEvent&) { mDrag = Drag::None; }

void SdlListDialog::OnWheel(int steps) { ScrollTo(mTop - steps * kListWheelLines, mLeft); }

void SdlListDialog::OnKey(const SDL_KeyboardEvent& key)
{
    const int page = VisibleLines();
    const int current = mSelected < 0 ? -1 : mSelected;
    switch (key.keysym.sym) {
    case SDLK_ESCAPE:
        Close();
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // With nothing selected Enter does nothing and the dialog stays open.
        if (mSelected >= 0) {
            mResult = mSelected;
            Finish();
        }
        break;
    case SDLK_UP:
        // Without a selection Up and Page Up start at the first line. Down needs no such case, as
        // -1 + 1 is 0, and Page Down from -1 lands on the last line of the first page.
        Select(current < 0 ? 0 : current - 1);
        break;
    case SDLK_DOWN:
        Select(current + 1);
        break;
    case SDLK_PAGEUP:
        Select(current < 0 ? 0 : current - page);
        break;
    case SDLK_PAGEDOWN:
        Select(current + page);
        break;
    case SDLK_HOME:
        Select(0);
        break;
    case SDLK_END:
        Select(static_cast<int>(mLines.size()) - 1);
        break;
    case SDLK_LEFT:
        ScrollTo(mTop, mLeft - mCanvas.AverageCharWidth());
        break;
    case SDLK_RIGHT:
        ScrollTo(mTop, mLeft + mCanvas.AverageCharWidth());
        break;
    default:
        break;
    }
}

void SdlListDialog::OnButtonDown(const SDL_MouseButtonEvent& button)
{
    const int x = button.x;
    const int y = button.y;
    if (mVerticalTrack.Contains(x, y)) {
        const ScrollBarLayout bar
            = LayoutScrollBar(mVerticalTrack, true, static_cast<int>(mLines.size()), VisibleLines(), mTop);
        if (bar.thumb.Contains(x, y)) {
            mDrag = Drag::Vertical;
            // OnMotion subtracts this distance again, so the thumb does not jump to put its start
            // under the pointer.
            mDragGrab = y - bar.thumb.y;
        } else {
            ScrollTo(mTop + (y < bar.thumb.y ? -VisibleLines() : VisibleLines()), mLeft);
        }
        return;
    }
    if (mHorizontalTrack.Contains(x, y)) {
        const ScrollBarLayout bar = LayoutScrollBar(mHorizontalTrack, false, mExtent, mContent.width, mLeft);
        if (bar.thumb.Contains(x, y)) {
            mDrag = Drag::Horizontal;
            mDragGrab = x - bar.thumb.x;
        } else {
            ScrollTo(mTop, mLeft + (x < bar.thumb.x ? -mContent.width : mContent.width));
        }
        return;
    }
    if (!mContent.Contains(x, y))
        return;
    const int index = mTop + (y - mContent.y) / mLineHeight;
    // A short list leaves blank room below its last line; a click there keeps the selection.
    if (index >= static_cast<int>(mLines.size()))
        return;
    Select(index);
    if (button.clicks >= 2) {
        mResult = index;
        Finish();
    }
}

// A drag goes on when the pointer leaves the track, since only mDrag is tested, and ScrollTo stops
// it at either end.
void SdlListDialog::OnMotion(const SDL_MouseMotionEvent& motion)
{
    if (mDrag == Drag::Vertical) {
        const ScrollBarLayout bar
            = LayoutScrollBar(mVerticalTrack, true, static_cast<int>(mLines.size()), VisibleLines(), mTop);
        ScrollTo(
            ScrollOffsetAt(bar, true, motion.y - mDragGrab, static_cast<int>(mLines.size()), VisibleLines()), mLeft);
    } else if (mDrag == Drag::Horizontal) {
        const ScrollBarLayout bar = LayoutScrollBar(mHorizontalTrack, false, mExtent, mContent.width, mLeft);
        ScrollTo(mTop, ScrollOffsetAt(bar, false, motion.x - mDragGrab, mExtent, mContent.width));
    }
}

void SdlListDialog::Paint(DialogCanvas& canvas)
{
    canvas.Fill(mList, DialogColour::Window);
    canvas.Frame(mList, DialogColour::Border);
    // One line more than fits whole, for the part of a line that may show at the bottom.
    const int last = std::min(static_cast<int>(mLines.size()), mTop + VisibleLines() + 1);
    for (int i = mTop; i < last; ++i) {
        const DialogRect line = LineRect(i);
        DialogRect clip = line;
        // Cuts that last line at the content's lower edge, so neither its highlight nor its text
        // runs into the horizontal bar.
        clip.height = std::min(line.Bottom(), mContent.Bottom()) - line.y;
        const bool selected = i == mSelected;
        if (selected)
            canvas.Fill(clip, DialogColour::Highlight);
        // Only the text moves with mLeft; the clip stays, so the highlight spans the full width at
        // any scroll position.
        canvas.Text(clip, line.x + kTextIndent - mLeft, line.y, mLines[static_cast<size_t>(i)],
            selected ? DialogColour::HighlightText : DialogColour::Text);
    }
    if (mVerticalTrack.width > 0)
        PaintScrollBar(
            canvas, LayoutScrollBar(mVerticalTrack, true, static_cast<int>(mLines.size()), VisibleLines(), mTop), true);
    if (mHorizontalTrack.width > 0)
        PaintScrollBar(canvas, LayoutScrollBar(mHorizontalTrack, false, mExtent, mContent.width, mLeft), false);
    if (mVerticalTrack.width > 0 && mHorizontalTrack.width > 0)
        canvas.Fill(DialogRect{mVerticalTrack.x, mHorizontalTrack.y, kBarThickness, kBarThickness}, DialogColour::Face);
}

} // namespace platform::sdl
