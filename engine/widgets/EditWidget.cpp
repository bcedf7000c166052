/*
 * Keeps the text, view and mouse selection of an edit field and paints it. Input moves mCursorPos
 * and mHilitePos, the two ends of the selection, after which ScrollToCursor adjusts mLeftPos so
 * that the caret stays in view. Keys are handed to ProcessKey, which does the editing. Measuring
 * and painting go through GetDisplayString, so a masked field is laid out by its mask and not by
 * its real text. The font may be missing until something has to be measured, and is then created
 * on demand.
 */
#include "engine/widgets/EditWidget.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/widgets/EditListener.h"
#include "engine/widgets/WidgetManager.h"
#include "engine/widgets/WidgetSeams.h"
#include "platform/VirtualKeys.h"

#include <algorithm>
#include <cstdlib>

namespace Engine {

namespace {
// One red, green and blue row per ColorIndex, in enum order.
const int kEditColors[][3] = {{255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}};
} // namespace

EditWidget::EditWidget(int id, EditListener* listener) : mId(id), mEditListener(listener)
{
    mWantsFocus = true;
    SetColorsRGB(kEditColors);
}

EditWidget::~EditWidget() { ClearWidthCheckList(); }

WidgetSeams* EditWidget::GetApp() const
{
    if (mWidgetManager != nullptr && mWidgetManager->mApp != nullptr)
        return mWidgetManager->mApp;
    return WidgetSeams::GetApplication();
}

void EditWidget::EnsureFont()
{
    // Typing or pasting before the first draw needs a font for the width test, too.
    if (mFont == nullptr)
        mFont.reset(CreateDefaultWidgetFont(GetApp(), "Arial Unicode MS", 10, 0));
}

void EditWidget::ClearWidthCheckList() { mWidthCheckList.clear(); }

// Keeps duplicates, so the caller's fonts are not held. A null font empties mFont until EnsureFont
// supplies the default. Earlier width-check fonts are dropped in either case, and the new one gets
// limit -1, which defers to mMaxPixels.
void EditWidget::SetFont(Font* font, Font* widthCheckFont)
{
    mFont.reset(font != nullptr ? font->Duplicate() : nullptr);
    ClearWidthCheckList();
    if (widthCheckFont != nullptr)
        AddWidthCheckFont(widthCheckFont, -1);
}

void EditWidget::AddWidthCheckFont(Font* font, int maxPixels)
{
    if (font != nullptr)
        mWidthCheckList.emplace_back(font->Duplicate(), maxPixels);
}

// Leaves the whole text selected, with the anchor at 0 and the caret at the end, so the next typed
// character replaces it. Neither the length limits nor the listener are consulted here; ProcessKey
// applies them on the next key.
void EditWidget::SetText(const std::wstring& text, bool leftPosToZero)
{
    mString = text;
    mCursorPos = static_cast<int>(mString.size());
    mHilitePos = 0;
    if (leftPosToZero)
        mLeftPos = 0;
    else
        ScrollToCursor(true);
    MarkDirty();
}

const std::wstring& EditWidget::GetDisplayString()
{
    if (mPasswordChar == 0)
        return mString;
    // The mask depends only on length and mask character, so edits that keep the length reuse the
    // cached string.
    if (mPasswordDisplayString.size() != mString.size()
        || (!mPasswordDisplayString.empty() && mPasswordDisplayString[0] != mPasswordChar))
        mPasswordDisplayString.assign(mString.size(), mPasswordChar);
    return mPasswordDisplayString;
}

bool EditWidget::IsPartOfWord(wchar_t ch)
{
    return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || (ch >= L'0' && ch <= L'9') || ch == L'_'
        || (ch >= 0x0410 && ch <= 0x044F);
}

bool EditWidget::IsWordChar(wchar_t ch)
{
    // A masked run is one word, so a double click selects all of it.
    return IsPartOfWord(ch) || (mPasswordChar != 0 && ch == mPasswordChar);
}

int EditWidget::DisplayWidth(int from, int to)
{
    EnsureFont();
    const std::wstring& d = GetDisplayString();
    const int length = static_cast<int>(d.size());
    // Clamping keeps substr in range even for stale positions; an end before the start measures as
    // empty.
    from = std::clamp(from, 0, length);
    to = std::clamp(to, from, length);
    return mFont->GetStringWidth(d.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

int EditWidget::GetCharAt(int x, int)
{
    const int length = static_cast<int>(GetDisplayString().size());
    int result = 0;
    for (int i = mLeftPos; i < length; ++i) {
        int a = DisplayWidth(mLeftPos, i);
        int b = DisplayWidth(mLeftPos, i + 1);
        // The caret goes behind a character once x passes its middle plus 5 pixels, which covers
        // the 4-pixel text margin. With 10-pixel characters and no scrolling, x = 9 gives 0, x =
        // 10 gives 1 and x = 20 gives 2.
        if (x >= (a + b) / 2 + 5)
            result = i + 1;
    }
    return result;
}

// Puts the anchor at the start of the word and the caret just past its end. In "ab cd" with the
// caret at 4, the anchor moves back to 3 and the caret ends at 5. A caret behind the last
// character selects nothing.
void EditWidget::SelectWord()
{
    const std::wstring& d = GetDisplayString();
    const int length = static_cast<int>(d.size());
    if (mCursorPos < 0 || mCursorPos >= length)
        return;
    mHilitePos = mCursorPos;
    while (mHilitePos > 0 && IsWordChar(d[static_cast<size_t>(mHilitePos - 1)]))
        --mHilitePos;
    while (mCursorPos + 1 < length && IsWordChar(d[static_cast<size_t>(mCursorPos + 1)]))
        ++mCursorPos;
    if (mCursorPos < length)
        ++mCursorPos;
}

// Moves the view in steps of 1 or 10 characters. With mLeftPos 25, the caret at 3 and a big jump,
// it goes 15, 5, 0. Scrolling right needs a font and a positive inner width, which is the width
// less 4 pixels on each side; the break ends the loop when the view can go no further.
void EditWidget::ScrollToCursor(bool bigJump)
{
    const int step = bigJump ? 10 : 1;
    while (mCursorPos < mLeftPos && mLeftPos > 0) {
        mLeftPos = std::max(0, mLeftPos - step);
        MarkDirty();
    }
    if (mFont == nullptr || mWidth - 8 <= 0)
        return;
    const int length = static_cast<int>(GetDisplayString().size());
    while (DisplayWidth(0, mCursorPos) - DisplayWidth(0, mLeftPos) >= mWidth - 8) {
        int next = std::min(mLeftPos + step, length - 1);
        if (next <= mLeftPos)
            break;
        mLeftPos = next;
        MarkDirty();
    }
}

void EditWidget::MarkDirty()
{
    if (mParent == nullptr) {
        mDirty = true;
        return;
    }
    // A translucent field needs what lies behind it redrawn.
    if (GetColor(COLOR_BKG).mAlpha == 255)
        mParent->MarkChildDirty(this);
    else
        mParent->MarkChildAreaDirty(this);
}

void EditWidget::Update()
{
    Widget::Update();
    if (!mHasFocus)
        return;
    // With the default delay of 40, the caret toggles on every 41st update while focused.
    if (++mBlinkAcc > mBlinkDelay) {
        MarkDirty();
        mBlinkAcc = 0;
        mShowingCursor = !mShowingCursor;
    }
}

void EditWidget::GotFocus()
{
    Widget::GotFocus();
    mShowingCursor = true;
    mBlinkAcc = 0;
    MarkDirty();
}

void EditWidget::LostFocus()
{
    Widget::LostFocus();
    mShowingCursor = false;
    MarkDirty();
}

void EditWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    ScrollToCursor(false);
}

// Key 0 matches no editing key, so ProcessKey goes by the character alone.
void EditWidget::KeyChar(wchar_t ch) { ProcessKey(0, ch); }

void EditWidget::KeyDown(int key)
{
    // The letter keys A to Y arrive as characters through KeyChar.
    if ((key < 'A' || key >= 'Z') && (mEditListener == nullptr || mEditListener->AcceptsKey(mId, key)))
        ProcessKey(key, 0);
    if (key == platform::VK_TAB)
        Widget::KeyDown(key);
}

void EditWidget::MouseEnter()
{
    if (WidgetSeams* app = GetApp())
        app->SetCursor(3);
}

void EditWidget::MouseLeave()
{
    if (WidgetSeams* app = GetApp())
        app->SetCursor(0);
}

void EditWidget::MouseDown(int x, int y, int, int clickCount)
{
    // A press only places the caret. The anchor is set by the first drag step, so a plain click
    // leaves no selection.
    mHilitePos = -1;
    mCursorPos = GetCharAt(x, y);
    if (clickCount > 1) {
        mHadDoubleClick = true;
        SelectWord();
    }
    MarkDirty();
    ScrollToCursor(false);
}

void EditWidget::MouseDrag(int x, int y)
{
    if (mHilitePos == -1)
        mHilitePos = mCursorPos;
    mCursorPos = GetCharAt(x, y);
    MarkDirty();
    ScrollToCursor(false);
}

void EditWidget::MouseUp(int x, int y, int, int)
{
    if (mHilitePos == mCursorPos)
        mHilitePos = -1;
    // A double click selects again from the release point, replacing whatever a drag in between
    // had marked.
    if (mHadDoubleClick) {
        mHilitePos = -1;
        mCursorPos = GetCharAt(x, y);
        mHadDoubleClick = false;
        SelectWord();
    }
    MarkDirty();
}

void EditWidget::Draw(Graphics* g)
{
    EnsureFont();
    const std::wstring display = GetDisplayString();
    const int fontHeight = mFont->GetHeight();
    const int textY = (mHeight - fontHeight) / 2;
    g->SetColor(GetColor(COLOR_BKG));
    g->FillRect(0, 0, mWidth, mHeight);

    const bool active = mHasFocus || mDrawSelOverride;
    const std::wstring shown
        = mLeftPos < static_cast<int>(display.size()) ? display.substr(static_cast<size_t>(mLeftPos)) : std::wstring();
    // The first pass draws the text in its normal colour. The second draws the same text at the
    // same place, clipped to the selection or to a 2-pixel caret strip, so the highlight may cut
    // through a glyph without moving it. Each pass clips its own Graphics copy, leaving g
    // unclipped for the outline.
    for (int pass = 0; pass < 2; ++pass) {
        Graphics c(*g);
        c.SetFont(mFont.get());
        if (pass == 0) {
            c.ClipRect(4, 0, mWidth - 8, mHeight);
        } else {
            const int left = DisplayWidth(0, mLeftPos);
            int caret = DisplayWidth(0, mCursorPos) - left;
            int end;
            if (HasSelection())
                end = DisplayWidth(0, mHilitePos) - left;
            else if (mShowingCursor)
                end = caret + 2;
            else
                end = caret; // the caret is in its hidden phase
            const int limit = std::max(0, mWidth - 8);
            // Ends scrolled out of view are pulled to the edges of the text area, so a selection
            // that starts left of the view is highlighted from its left edge.
            caret = std::clamp(caret, 0, limit);
            end = std::clamp(end, 0, limit);
            const Rect clip(4 + std::min(caret, end), textY, std::abs(end - caret), fontHeight);
            c.ClipRect(clip);
            if (active) {
                c.SetColor(GetColor(COLOR_HILITE));
                c.FillRect(clip);
            }
        }
        c.SetColor(GetColor(pass == 1 && active ? COLOR_HILITE_TEXT : COLOR_TEXT));
        c.DrawString(shown, 4, textY + mFont->GetAscent());
    }
    g->SetColor(GetColor(COLOR_OUTLINE));
    g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
}

} // namespace Engine
