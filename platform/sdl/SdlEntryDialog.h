#pragma once
// The one-line entry of the demo player: an edit field that starts with its text all selected,
// and the buttons "Ok" (the default) and "Cancel". Enter answers Ok unless Cancel has the focus,
// Escape or closing the window answers Cancel, Tab moves the focus, Space presses the focused
// button. The field edits as usual: typing replaces the selection, arrows with Shift select,
// Home, End, Backspace, Delete, Ctrl+A, and cut, copy and paste through the desktop's clipboard.
#include "platform/sdl/SdlDialogPanel.h"
#include "platform/sdl/SdlTextEdit.h"

#include <optional>
#include <string>

namespace platform::sdl {

class SdlEntryDialog final : public DialogPanel {
public:
    SdlEntryDialog(std::unique_ptr<SystemFont> font, std::wstring initial);

    // The text on Ok; none on Cancel or while still open.
    const std::optional<std::wstring>& Result() const { return mResult; }
    const std::wstring& Text() const { return mEdit.Text(); }
    size_t SelectionStart() const { return mEdit.SelectionStart(); }
    size_t SelectionEnd() const { return mEdit.SelectionEnd(); }
    DialogRect EditRect() const { return mEditRect; }
    DialogRect OkRect() const { return mOk; }
    DialogRect CancelRect() const { return mCancel; }

private:
    enum class Focus { Edit, Ok, Cancel };

    void Paint(DialogCanvas& canvas) override;
    void PaintButton(DialogCanvas& canvas, const DialogRect& rect, const wchar_t* label, Focus which);
    void OnKey(const SDL_KeyboardEvent& key) override;
    void OnText(const char* utf8) override;
    void OnButtonDown(const SDL_MouseButtonEvent& button) override;
    void OnButtonUp(const SDL_MouseButtonEvent& button) override;
    void OnMotion(const SDL_MouseMotionEvent& motion) override;
    void Answer(bool ok);
    void SetFocus(Focus focus);
    void MoveCaret(size_t to, bool extend);
    size_t CaretAt(int x);
    int TextX() const;
    void KeepCaretVisible();

    TextEdit mEdit;
    int mScroll = 0; // pixels of text scrolled out at the left
    Focus mFocus = Focus::Edit;
    Focus mPressed = Focus::Edit; // a button held down by the mouse (Edit: none)
    bool mSelecting = false; // the mouse drags a selection
    DialogRect mEditRect;
    DialogRect mOk;
    DialogRect mCancel;
    std::optional<std::wstring> mResult;
};

} // namespace platform::sdl
