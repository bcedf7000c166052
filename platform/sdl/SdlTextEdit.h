#pragma once
// The text of an edit field and what the usual editing keys do to it: a caret and the other end
// of the selection, typing over the selection, Left and Right (with Shift they select),
// Backspace, Delete, Ctrl+A, and cut, copy and paste through the desktop's clipboard. A one-line
// field keeps what comes before the first line break of pasted text; a multi-line field keeps
// every break as "\n".
#include <SDL.h>
#include <algorithm>
#include <string>
#include <string_view>

namespace platform::sdl {

class TextEdit {
public:
    TextEdit(std::wstring text, bool multiLine);

    const std::wstring& Text() const { return mText; }
    size_t Caret() const { return mCaret; }
    size_t SelectionStart() const { return std::min(mCaret, mAnchor); }
    size_t SelectionEnd() const { return std::max(mCaret, mAnchor); }
    bool HasSelection() const { return mCaret != mAnchor; }

    void SelectAll();
    // Puts the caret at `to` (at most the text's end); with `extend` the selection's other end stays.
    void MoveCaret(size_t to, bool extend);
    void Insert(std::wstring_view text);
    void DeleteSelection();
    // Handles one of the editing keys above; false for any other key.
    bool HandleKey(const SDL_KeyboardEvent& key);

private:
    std::wstring mText;
    size_t mCaret = 0;
    size_t mAnchor = 0;
    bool mMultiLine = false;
};

} // namespace platform::sdl
