/*
 * Turns arrow presses, track clicks and thumb drags into a value and reports it to a
 * ScrollListener. Maximum, page size and value share one unit, lines in the case of ListWidget,
 * and the thumb methods convert between that and pixels. The setters go through ClampValue, which
 * keeps the value in range and disables the bar when a page holds everything. Held track clicks
 * repeat from Update, held arrows from OnButtonHeld.
 */
#include "engine/widgets/ScrollbarWidget.h"

#include "engine/graphics/Graphics.h"
#include "engine/widgets/ScrollListener.h"
#include "engine/widgets/ScrollbuttonWidget.h"

namespace Engine {

namespace {
Color Grey(int n) { return Color(n, n, n); }
} // namespace

// The arrows get ids 0 and 1, which OnButtonDown and OnButtonHeld read as backward and forward.
// The bar starts disabled because its maximum is 0; ClampValue enables it once the maximum exceeds
// the page size.
ScrollbarWidget::ScrollbarWidget(int id, ScrollListener* scrollListener)
    : mUpButton(std::make_unique<ScrollbuttonWidget>(0, this, 0)),
      mDownButton(std::make_unique<ScrollbuttonWidget>(1, this, 0)), mId(id), mScrollListener(scrollListener)
{
    mDisabled = true;
    mUpButton->SetDisabled(true);
    mDownButton->SetDisabled(true);
    AddWidget(mUpButton.get());
    AddWidget(mDownButton.get());
}

ScrollbarWidget::~ScrollbarWidget()
{
    mUpButton.reset();
    mDownButton.reset();
}

void ScrollbarWidget::RemoveAllWidgets(bool doDelete, bool recursive)
{
    if (doDelete) {
        for (ScrollbuttonWidget* arrow : {mUpButton.get(), mDownButton.get()}) {
            if (arrow == nullptr || !HasWidget(arrow))
                continue;
            RemoveWidget(arrow);
            if (recursive)
                arrow->RemoveAllWidgets(doDelete, recursive);
        }
    }
    // With doDelete set, the arrows are off the bar by now, so the base class does not meet them.
    Widget::RemoveAllWidgets(doDelete, recursive);
}

// Turning this on hides the bar at once; the next ClampValue shows it again if there is something
// to scroll.
void ScrollbarWidget::SetHideWhenNotNeeded(bool hide)
{
    mHideWhenNotNeeded = hide;
    if (hide) {
        SetVisible(false);
        mUpButton->SetVisible(false);
        mDownButton->SetVisible(false);
    }
}

// Call this before ResizeScrollbar, which places the arrows by the direction set here.
void ScrollbarWidget::SetHorizontal(bool horizontal)
{
    mHorizontal = horizontal;
    mUpButton->mHorizontal = horizontal;
    mDownButton->mHorizontal = horizontal;
}

// The arrows are squares as wide as the bar is thick: a vertical bar of 16 by 200 has them at y 0
// and 184.
void ScrollbarWidget::ResizeScrollbar(int x, int y, int width, int height)
{
    Resize(x, y, width, height);
    if (mHorizontal) {
        mUpButton->Resize(0, 0, height, height);
        mDownButton->Resize(width - height, 0, height, height);
    } else {
        mUpButton->Resize(0, 0, width, width);
        mDownButton->Resize(0, height - width, width, width);
    }
}

// As the arrows are square, their width serves for both directions: 200 - 2 * 16 leaves a track of
// 168.
int ScrollbarWidget::GetTrackLength() { return (mHorizontal ? mWidth : mHeight) - 2 * mUpButton->mWidth; }

int ScrollbarWidget::GetThumbSize()
{
    // With nothing to show (maximum 0, as after construction) there is no thumb.
    if (mPageSize > mMaximum || mMaximum <= 0.0)
        return 0;
    // The thumb takes the page's share of the track, rounded: track 168, page 10 and maximum 40
    // give 42. Below 8 pixels it would be hard to grab.
    int size = static_cast<int>(GetTrackLength() * mPageSize / mMaximum + 0.5);
    return size < 8 ? 8 : size;
}

// Measured from the start of the bar, arrow included. With the thumb of 42 on a track of 168,
// arrows of 16 and value 15 of 30, it is 126 * 15 / 30 + 16 = 79. The early return avoids dividing
// by zero when page and maximum are equal.
int ScrollbarWidget::GetThumbPosition()
{
    const int b = mUpButton->mWidth;
    if (mPageSize >= mMaximum)
        return b;
    return static_cast<int>((GetTrackLength() - GetThumbSize()) * mValue / (mMaximum - mPageSize) + 0.5) + b;
}

void ScrollbarWidget::ClampValue()
{
    const double old = mValue;
    // The upper limit comes first: with a page larger than the maximum it is negative, and the
    // next test then brings the value back to 0.
    if (mValue > mMaximum - mPageSize)
        mValue = mMaximum - mPageSize;
    if (mValue < 0.0)
        mValue = 0.0;
    const bool enabled = mPageSize < mMaximum;
    SetDisabled(!enabled);
    mUpButton->SetDisabled(!enabled);
    mDownButton->SetDisabled(!enabled);
    if (mHideWhenNotNeeded) {
        SetVisible(enabled);
        mUpButton->SetVisible(enabled);
        mDownButton->SetVisible(enabled);
    }
    // Reports just the corrections made here; SetValue does its own reporting.
    if (mValue != old && mScrollListener != nullptr)
        mScrollListener->OnScrollPositionChanged(mId, mValue);
}

void ScrollbarWidget::SetMaximum(double maximum)
{
    mMaximum = maximum;
    ClampValue();
    MarkDirty();
}

void ScrollbarWidget::SetPageSize(double pageSize)
{
    mPageSize = pageSize;
    ClampValue();
    MarkDirty();
}

// Notifies even if the value is unchanged, and a second time if ClampValue had to correct it, so
// listeners must accept repeats.
void ScrollbarWidget::SetValue(double value)
{
    mValue = value;
    ClampValue();
    if (mScrollListener != nullptr)
        mScrollListener->OnScrollPositionChanged(mId, mValue);
    MarkDirty();
}

// Less than or exactly one unit short counts as the end: maximum 40, page 10 and value 29 qualify.
bool ScrollbarWidget::IsAtEnd() { return mMaximum - mPageSize - mValue <= 1.0; }

void ScrollbarWidget::ScrollToEnd()
{
    mValue = mMaximum - mPageSize;
    ClampValue();
    SetValue(mValue);
}

// The reverse of GetThumbPosition: 79 gives 30 * (79 - 16) / 126 = 15. Positions beyond the track
// are left to the clamping in SetValue.
void ScrollbarWidget::SetThumbPosition(int position)
{
    const int free = GetTrackLength() - GetThumbSize();
    // A thumb filling the whole track has nowhere to go: the value stays.
    if (free == 0) {
        SetValue(mValue);
        return;
    }
    SetValue((mMaximum - mPageSize) * (position - mUpButton->mWidth) / free);
}

// Gives -1 before the thumb, 0 on it and 1 past it, along the bar's direction.
int ScrollbarWidget::CompareWithThumb(int x, int y)
{
    const int along = mHorizontal ? x : y;
    const int p = GetThumbPosition();
    if (along < p)
        return -1;
    if (along >= p + GetThumbSize())
        return 1;
    return 0;
}

// A click on the track pages at once and sets the mode that lets Update repeat it; a click on the
// thumb records the starting point for MouseDrag.
void ScrollbarWidget::MouseDown(int x, int y, int, int)
{
    if (IsEnabled()) {
        switch (CompareWithThumb(x, y)) {
        case -1:
            SetValue(mValue - mPageSize);
            mUpdateMode = 1;
            mUpdateAcc = 0;
            break;
        case 0:
            mPressedOnThumb = true;
            mMouseDownThumbPos = GetThumbPosition();
            mMouseDownX = x;
            mMouseDownY = y;
            break;
        default:
            SetValue(mValue + mPageSize);
            mUpdateMode = 2;
            mUpdateAcc = 0;
            break;
        }
    }
    mLastMouseX = x;
    mLastMouseY = y;
}

void ScrollbarWidget::MouseDrag(int x, int y)
{
    if (mPressedOnThumb)
        SetThumbPosition(mMouseDownThumbPos + (mHorizontal ? x - mMouseDownX : y - mMouseDownY));
    mLastMouseX = x;
    mLastMouseY = y;
}

void ScrollbarWidget::MouseUp(int, int, int, int)
{
    mUpdateMode = 0;
    mPressedOnThumb = false;
    MarkDirty();
}

// Repeats a held track click while the mouse is still on the same side of the thumb, and stops
// once the thumb reaches it.
void ScrollbarWidget::Update()
{
    Widget::Update();
    if (mUpdateMode == 0)
        return;
    const int wanted = mUpdateMode == 1 ? -1 : 1;
    if (CompareWithThumb(mLastMouseX, mLastMouseY) == wanted) {
        if (++mUpdateAcc >= 25) {
            SetValue(mUpdateMode == 1 ? mValue - mPageSize : mValue + mPageSize);
            // The first repeat takes 25 updates; restarting from 20 makes the later ones come
            // every 5.
            mUpdateAcc = 20;
        }
    } else {
        mUpdateMode = 0;
        MarkDirty();
    }
}

void ScrollbarWidget::OnButtonDown(int id)
{
    mButtonAcc = 0;
    SetValue(id == 0 ? mValue - 1.0 : mValue + 1.0);
}

void ScrollbarWidget::OnButtonHeld(int id)
{
    if (++mButtonAcc >= 25) {
        SetValue(id == 0 ? mValue - 1.0 : mValue + 1.0);
        // After the 25th call the counter stays one short of the limit, so each further call moves
        // the value by one.
        mButtonAcc = 24;
    }
}

// Gives a raised look: light lines at the top and left, black and dark grey ones at the bottom and
// right.
void ScrollbarWidget::DrawThumb(Graphics* g, int x, int y, int width, int height)
{
    g->SetColor(Grey(212));
    g->FillRect(x, y, width, height);
    g->SetColor(Grey(255));
    g->FillRect(x + 1, y + 1, width - 2, 1);
    g->FillRect(x + 1, y + 1, 1, height - 2);
    g->SetColor(Grey(0));
    g->FillRect(x, y + height - 1, width, 1);
    g->FillRect(x + width - 1, y, 1, height);
    g->SetColor(Grey(132));
    g->FillRect(x + 1, y + height - 2, width - 2, 1);
    g->FillRect(x + width - 2, y + 1, 1, height - 2);
}

// Draws the track in two parts around the thumb, darkening the part being paged through. With no
// thumb, s is 0 and the two parts meet.
void ScrollbarWidget::Draw(Graphics* g)
{
    const int p = GetThumbPosition();
    const int s = GetThumbSize();
    const int length = mHorizontal ? mWidth : mHeight;
    g->SetColor(Grey(mUpdateMode == 1 ? 48 : 232));
    if (mHorizontal)
        g->FillRect(0, 0, p, mHeight);
    else
        g->FillRect(0, 0, mWidth, p);
    if (s > 0) {
        if (mHorizontal)
            DrawThumb(g, p, 0, s, mHeight);
        else
            DrawThumb(g, 0, p, mWidth, s);
    }
    g->SetColor(Grey(mUpdateMode == 2 ? 48 : 232));
    if (mHorizontal)
        g->FillRect(p + s, 0, length - p - s, mHeight);
    else
        g->FillRect(0, p + s, mWidth, length - p - s);
}

} // namespace Engine
