/*
 * Applies one key or character to an edit field. ProcessKey first brings the selection inside the
 * text and takes a snapshot, then runs a single branch: copy or cut, paste, undo, or a key or
 * typed character. Every branch then meets at a common tail that trims the text to its limits,
 * clamps and scrolls to the caret, drops the selection if required and asks the listener. A
 * refusal puts the snapshot back; otherwise an edit marked undoable stores the snapshot as the
 * undo state.
 */
#include "engine/graphics/Font.h"
#include "engine/widgets/EditListener.h"
#include "engine/widgets/EditWidget.h"
#include "engine/widgets/WidgetManager.h"
#include "engine/widgets/WidgetSeams.h"
#include "platform/CodePage.h"
#include "platform/VirtualKeys.h"

#include <algorithm>

namespace Engine {

namespace {
// Control characters carry the letter's place in the alphabet: Ctrl+C is 3, Ctrl+V 22, Ctrl+X 24
// and Ctrl+Z 26.
constexpr wchar_t CharCopy = 3;
constexpr wchar_t CharPaste = 22;
constexpr wchar_t CharCut = 24;
constexpr wchar_t CharUndo = 26;
} // namespace

void EditWidget::ProcessKey(int key, wchar_t ch)
{
    const bool shift = mWidgetManager != nullptr && mWidgetManager->IsKeyDown(platform::VK_SHIFT);
    const bool ctrl = mWidgetManager != nullptr && mWidgetManager->IsKeyDown(platform::VK_CONTROL);
    // A modifier pressed by itself sets no anchor, scrolls nothing and does not reach AcceptsText.
    if (key == platform::VK_SHIFT || key == platform::VK_CONTROL)
        return;
    // The text may have been replaced directly; keep both ends of the selection inside it.
    const int startLength = static_cast<int>(mString.size());
    mCursorPos = std::clamp(mCursorPos, 0, startLength);
    if (mHilitePos > startLength)
        mHilitePos = startLength;

    // Without Shift the selection is dropped at the end, unless a branch resets this flag. With
    // Shift and no selection, the anchor is set before the caret moves: from 2, Shift+Right leaves
    // anchor 2 and caret 3, selecting one character.
    bool clear = !shift;
    bool undoable = false;
    if (shift && mHilitePos == -1)
        mHilitePos = mCursorPos;
    const std::wstring oldString = mString;
    const int oldCursor = mCursorPos;
    const int oldHilite = mHilitePos;
    WidgetSeams* app = GetApp();

    auto selectionLow = [this] { return std::min(mCursorPos, mHilitePos); };
    auto selectionHigh = [this] { return std::max(mCursorPos, mHilitePos); };
    // Needs an existing anchor, since -1 would become the low end. "abcdef" with anchor 1 and
    // caret 4 becomes "aef" with the caret at 1.
    auto eraseSelection = [&] {
        const int lo = selectionLow();
        const int hi = selectionHigh();
        mString = mString.substr(0, static_cast<size_t>(lo)) + mString.substr(static_cast<size_t>(hi));
        mCursorPos = lo;
        mHilitePos = -1;
        undoable = true;
    };

    if (ch == CharCopy || ch == CharCut) {
        if (HasSelection()) {
            // Copying takes the displayed text, so a masked field puts only mask characters on the
            // clipboard.
            const std::wstring& display = GetDisplayString();
            const int lo = selectionLow();
            const int hi = selectionHigh();
            std::wstring part = display.substr(static_cast<size_t>(lo), static_cast<size_t>(hi - lo));
            if (app != nullptr)
                app->SetClipboard(platform::WideToCp1251(part));
            if (ch == CharCopy)
                clear = false;
            else
                eraseSelection();
        }
    } else if (ch == CharPaste) {
        std::wstring clip = app != nullptr ? platform::Cp1251ToWide(app->GetClipboard()) : std::wstring();
        if (!clip.empty()) {
            EnsureFont();
            std::wstring inserted;
            for (wchar_t c : clip) {
                // The field has a single line, so pasting stops at the first line break: "ab", a
                // newline and "cd" insert "ab". Characters without width in the font are left out.
                if (c == L'\r' || c == L'\n')
                    break;
                if (mFont->GetCharWidth(c) != 0 && (mEditListener == nullptr || mEditListener->AcceptsChar(mId, c)))
                    inserted += c;
            }
            if (mHilitePos == -1) {
                mString.insert(static_cast<size_t>(mCursorPos), inserted);
            } else {
                const int lo = selectionLow();
                const int hi = selectionHigh();
                mString
                    = mString.substr(0, static_cast<size_t>(lo)) + inserted + mString.substr(static_cast<size_t>(hi));
                mCursorPos = lo;
                mHilitePos = -1;
            }
            mCursorPos += static_cast<int>(inserted.size());
            undoable = true;
        }
    } else if (ch == CharUndo) {
        mLastModifyIdx = -1;
        // Swapping instead of copying lets a second undo bring the edit back. The undoable flag
        // stays false, so the tail does not overwrite the state just saved.
        std::swap(mString, mUndoString);
        std::swap(mCursorPos, mUndoCursor);
        std::swap(mHilitePos, mUndoHilitePos);
        clear = false;
    } else {
        const std::wstring& display = GetDisplayString();
        const int length = static_cast<int>(mString.size());
        switch (key) {
        case platform::VK_BACK:
            if (mString.empty())
                break;
            if (HasSelection()) {
                eraseSelection();
            } else {
                if (mCursorPos >= 1)
                    mString.erase(static_cast<size_t>(mCursorPos - 1), 1);
                mCursorPos = mCursorPos - 1; // -1 at the start is put right below
                mHilitePos = -1;
                // Adjoining edits share one undo step. Typing at 5 sets mLastModifyIdx to 5, so
                // the next character at 6 takes no new snapshot. Backspace from 6 stores 4, which
                // makes both another Backspace from 5 and typing at 5 continue the same run.
                undoable = oldCursor != mLastModifyIdx + 1;
                mLastModifyIdx = oldCursor - 2;
            }
            break;
        case platform::VK_RETURN:
            // The listener must leave the widget alive, because the tail still uses its members
            // after this call.
            if (mEditListener != nullptr)
                mEditListener->OnEditEnter(mId, mString);
            break;
        case platform::VK_END:
            mCursorPos = length;
            break;
        case platform::VK_HOME:
            mCursorPos = 0;
            break;
        case platform::VK_LEFT:
            if (ctrl) {
                // Skips separators first, then the word before them: in "ab cd" the caret goes
                // from 5 to 3, then from 3 to 0. In a masked field all characters are alike, so it
                // goes straight to the start and reveals no word boundaries.
                while (mCursorPos > 0 && !IsPartOfWord(display[static_cast<size_t>(mCursorPos - 1)]))
                    --mCursorPos;
                while (mCursorPos > 0 && IsPartOfWord(display[static_cast<size_t>(mCursorPos - 1)]))
                    --mCursorPos;
            } else if (shift || !HasSelection()) {
                --mCursorPos;
            } else {
                // Without Shift, an arrow key collapses the selection to its end on that side
                // instead of moving by one.
                mCursorPos = selectionLow();
            }
            break;
        case platform::VK_RIGHT:
            if (ctrl) {
                // These loops look one character ahead and stop just before the next word; the
                // increment below completes the move. In "ab cd" without a selection, the caret
                // goes from 0 to 2 here and then to 3.
                while (mCursorPos < length - 1 && IsPartOfWord(display[static_cast<size_t>(mCursorPos + 1)]))
                    ++mCursorPos;
                while (mCursorPos < length - 1 && !IsPartOfWord(display[static_cast<size_t>(mCursorPos + 1)]))
                    ++mCursorPos;
            }
            if (shift || mHilitePos == -1)
                ++mCursorPos;
            else
                mCursorPos = selectionHigh();
            break;
        case platform::VK_DELETE:
            if (mString.empty())
                break;
            if (HasSelection()) {
                eraseSelection();
            } else if (mCursorPos < length) {
                mString.erase(static_cast<size_t>(mCursorPos), 1);
                // Delete leaves the caret in place, so repeated presses at one position count as a
                // single undo step.
                undoable = mCursorPos != mLastModifyIdx;
                mLastModifyIdx = mCursorPos;
            }
            break;
        default: {
            EnsureFont();
            const bool allowExtended = app == nullptr || app->mAllowExtendedChars;
            const bool accepted = ch >= 32 && (allowExtended || ch <= 127) && mFont->GetCharWidth(ch) > 0
                && (mEditListener == nullptr || mEditListener->AcceptsChar(mId, ch));
            // Keys that carry no character also arrive here with ch 0 and are refused; the
            // selection then survives.
            if (!accepted) {
                clear = false;
                break;
            }
            if (!HasSelection()) {
                mString.insert(static_cast<size_t>(mCursorPos), 1, ch);
                undoable = mCursorPos != mLastModifyIdx + 1;
                mLastModifyIdx = mCursorPos;
            } else {
                const int lo = selectionLow();
                const int hi = selectionHigh();
                mString = mString.substr(0, static_cast<size_t>(lo)) + ch + mString.substr(static_cast<size_t>(hi));
                mCursorPos = lo;
                undoable = true;
            }
            mHilitePos = -1;
            ++mCursorPos;
            // Scrolling by single characters here leaves nothing for the big jump in the tail, so
            // the view follows typing smoothly.
            ScrollToCursor(false);
            break;
        }
        }
    }

    // Limits.
    if (mMaxChars != -1 && mMaxChars < static_cast<int>(mString.size()))
        mString.resize(static_cast<size_t>(mMaxChars));
    // Limits cut from the end, not at the caret: with mMaxChars 5, typing X at 2 in "abcde" gives
    // "abXcd". If the list has entries, the text must fit each of their fonts and mFont itself is
    // not measured; an entry without its own limit uses mMaxPixels, and is skipped if that is not
    // positive.
    if (mWidthCheckList.empty()) {
        if (mMaxPixels >= 1) {
            EnsureFont();
            while (!mString.empty() && mFont->GetStringWidth(mString) > mMaxPixels)
                mString.pop_back();
        }
    } else {
        for (auto& entry : mWidthCheckList) {
            const int limit = entry.second >= 1 ? entry.second : mMaxPixels;
            if (limit <= 0)
                continue;
            while (!mString.empty() && entry.first->GetStringWidth(mString) > limit)
                mString.pop_back();
        }
    }
    const int length = static_cast<int>(mString.size());
    // Trimming may have left the caret or anchor past the end, and Backspace or Left may have
    // taken the caret to -1. Both must be valid before scrolling and drawing.
    mCursorPos = std::clamp(mCursorPos, 0, length);
    if (mHilitePos > length)
        mHilitePos = length;

    if (mCursorPos != oldCursor) {
        mBlinkAcc = 0;
        mShowingCursor = true;
    }
    ScrollToCursor(true);
    // An anchor equal to the caret selects nothing and is reset to -1, so the next Shift move
    // starts from a fresh anchor.
    if (clear || mHilitePos == mCursorPos)
        mHilitePos = -1;

    // The listener judges the text after trimming. On refusal the undo state is left alone, so it
    // still holds the last accepted edit.
    if (mEditListener != nullptr && !mEditListener->AcceptsText(mId, mString)) {
        mString = oldString;
        mCursorPos = oldCursor;
        mHilitePos = oldHilite;
    } else if (undoable) {
        mUndoString = oldString;
        mUndoCursor = oldCursor;
        mUndoHilitePos = oldHilite;
    }
    MarkDirty();
}

} // namespace Engine
