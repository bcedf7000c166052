/*
 * Keeps an edit field's text with a caret and an anchor, the selection being whatever lies between
 * them. Typing, pasting and deleting come down to DeleteSelection, and caret changes other than
 * SelectAll go through MoveCaret, which keeps positions inside the text. HandleKey maps key
 * presses onto these operations and reports whether it used the key.
 */
#include "platform/sdl/SdlTextEdit.h"

#include "platform/CodePage.h"

namespace platform::sdl {

namespace {

bool CtrlHeld(const SDL_KeyboardEvent& key) { return (key.keysym.mod & KMOD_CTRL) != 0; }

} // namespace

TextEdit::TextEdit(std::wstring text, bool multiLine) : mMultiLine(multiLine)
{
    // Going through Insert gives the initial text the same line break treatment as pasted text.
    Insert(text);
    MoveCaret(0, false);
}

void TextEdit::SelectAll()
{
    mAnchor = 0;
    mCaret = mText.size();
}

void TextEdit::MoveCaret(size_t to, bool extend)
{
    mCaret = std::min(to, mText.size());
    if (!extend)
        mAnchor = mCaret;
}

void TextEdit::DeleteSelection()
{
    // Taken before the erase, since both ends may lie past the shortened text. With 1 to 3
    // selected, "abcd" becomes "ad" with the caret at 1; an empty selection erases nothing.
    const size_t start = SelectionStart();
    mText.erase(start, SelectionEnd() - start);
    MoveCaret(start, false);
}

void TextEdit::Insert(std::wstring_view text)
{
    DeleteSelection();
    std::wstring kept;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c != L'\r' && c != L'\n') {
            kept += c;
            continue;
        }
        // One line: a line break ends what is taken.
        if (!mMultiLine)
            break;
        // A pair counts as one break, so "a\r\nb" is kept as "a\nb"; a lone "\r" also becomes
        // "\n".
        if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            ++i;
        kept += L'\n';
    }
    mText.insert(mCaret, kept);
    MoveCaret(mCaret + kept.size(), false);
}

bool TextEdit::HandleKey(const SDL_KeyboardEvent& key)
{
    const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    switch (key.keysym.sym) {
    case SDLK_LEFT:
        // Without Shift, a selection collapses to its left edge instead of the caret moving one
        // character.
        if (!shift && HasSelection())
            MoveCaret(SelectionStart(), false);
        else
            MoveCaret(mCaret > 0 ? mCaret - 1 : 0, shift);
        return true;
    case SDLK_RIGHT:
        if (!shift && HasSelection())
            MoveCaret(SelectionEnd(), false);
        else
            MoveCaret(mCaret + 1, shift);
        return true;
    case SDLK_BACKSPACE:
        // Selects the character before the caret so that DeleteSelection removes it; at the text's
        // start the selection stays empty and nothing happens.
        if (!HasSelection() && mCaret > 0)
            mAnchor = mCaret - 1;
        DeleteSelection();
        return true;
    case SDLK_DELETE:
        if (!HasSelection() && mCaret < mText.size())
            mAnchor = mCaret + 1;
        DeleteSelection();
        return true;
    case SDLK_a:
        if (!CtrlHeld(key))
            return false;
        SelectAll();
        return true;
    case SDLK_c:
    case SDLK_x:
        if (!CtrlHeld(key))
            return false;
        // With nothing selected the clipboard keeps its content, yet the key still counts as
        // handled.
        if (HasSelection()) {
            const std::wstring selected = mText.substr(SelectionStart(), SelectionEnd() - SelectionStart());
            SDL_SetClipboardText(WideToUtf8(selected).c_str());
            if (key.keysym.sym == SDLK_x)
                DeleteSelection();
        }
        return true;
    case SDLK_v:
        if (!CtrlHeld(key))
            return false;
        if (SDL_HasClipboardText()) {
            char* text = SDL_GetClipboardText();
            if (text != nullptr) {
                Insert(Utf8ToWide(text));
                // SDL hands over ownership of the clipboard string, so it is freed once Insert has
                // taken its copy.
                SDL_free(text);
            }
        }
        return true;
    default:
        return false;
    }
}

} // namespace platform::sdl
