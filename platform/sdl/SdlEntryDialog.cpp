/*
 * A small dialog with one line of editable text and the buttons Ok and Cancel. Keys and mouse
 * events change the text, the focus or the pressed button, and Paint draws all of it from that
 * state. Each change of text or caret is followed by KeepCaretVisible, which sets the scroll that
 * both drawing and hit testing go through by way of TextX. Every way of answering ends in Answer,
 * which finishes the panel.
 */
#include "platform/sdl/SdlEntryDialog.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cstdlib>

namespace platform::sdl {

namespace {

constexpr int kTextInset = 3;

} // namespace

// The layout is in dialog units, so it grows with the font. SetFocus comes last because scrolling
// to the caret needs mEditRect.
SdlEntryDialog::SdlEntryDialog(std::unique_ptr<SystemFont> font, std::wstring initial)
    : DialogPanel(std::move(font)), mEdit(std::move(initial), false)
{
    const DialogRect client = mCanvas.Units(0, 0, 200, 50);
    mCanvas.Resize(client.width, client.height);
    mEditRect = mCanvas.Units(5, 5, 190, 15);
    mOk = mCanvas.Units(30, 25, 60, 15);
    mCancel = mCanvas.Units(100, 25, 60, 15);
    SetFocus(Focus::Edit);
}

void SdlEntryDialog::SetFocus(Focus focus)
{
    mFocus = focus;
    if (focus == Focus::Edit) {
        // The field gains the focus with its whole text selected.
        mEdit.SelectAll();
        KeepCaretVisible();
    }
}

// Without ok, mResult is left as it was.
void SdlEntryDialog::Answer(bool ok)
{
    if (ok)
        mResult = mEdit.Text();
    Finish();
}

// The client x of the text's first character, which moves left of the field as the text scrolls.
int SdlEntryDialog::TextX() const { return mEditRect.x + kTextInset - mScroll; }

// Scrolls just far enough to show the caret. With 184 pixels inside and the caret 250 into the
// text, mScroll becomes 250 - 184 + 1 = 67, which puts the caret on the last pixel, 183.
void SdlEntryDialog::KeepCaretVisible()
{
    const int inner = mEditRect.width - 2 * kTextInset;
    const int caret = mCanvas.Measure(std::wstring_view(mEdit.Text()).substr(0, mEdit.Caret()));
    if (caret - mScroll > inner - 1)
        mScroll = caret - inner + 1;
    if (caret < mScroll)
        mScroll = caret;
    mScroll = std::max(mScroll, 0);
}

size_t SdlEntryDialog::CaretAt(int x)
{
    // The caret goes to the character boundary nearest the point.
    const std::wstring_view text(mEdit.Text());
    size_t best = 0;
    int bestDistance = std::abs(x - TextX());
    // Measures each prefix whole instead of adding up character widths. With boundaries at 0, 6
    // and 12, a point at 4 picks the second; on a tie the earlier one stays.
    for (size_t i = 1; i <= text.size(); ++i) {
        const int distance = std::abs(x - (TextX() + mCanvas.Measure(text.substr(0, i))));
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void SdlEntryDialog::MoveCaret(size_t to, bool extend)
{
    mEdit.MoveCaret(to, extend);
    KeepCaretVisible();
}

void SdlEntryDialog::OnText(const char* utf8)
{
    if (mFocus == Focus::Edit) {
        mEdit.Insert(Utf8ToWide(utf8));
        KeepCaretVisible();
    }
}

void SdlEntryDialog::OnMotion(const SDL_MouseMotionEvent& motion)
{
    if (mSelecting)
        MoveCaret(CaretAt(motion.x), true);
}

void SdlEntryDialog::OnKey(const SDL_KeyboardEvent& key)
{
    const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    switch (key.keysym.sym) {
    case SDLK_ESCAPE:
        Answer(false);
        return;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // Enter in the text field counts as Ok.
        Answer(mFocus != Focus::Cancel);
        return;
    case SDLK_TAB: {
        static constexpr Focus kOrder[] = {Focus::Edit, Focus::Ok, Focus::Cancel};
        const int at = static_cast<int>(mFocus);
        // The enum's value serves as the index, so kOrder has to follow the order of those values.
        // Adding 2 modulo 3 steps back without going negative: from 0 to 2.
        SetFocus(kOrder[(at + (shift ? 2 : 1)) % 3]);
        return;
    }
    // Presses a focused button. In the field nothing happens here, as the typed space comes as a
    // text event.
    case SDLK_SPACE:
        if (mFocus != Focus::Edit)
            Answer(mFocus == Focus::Ok);
        return;
    default:
        break;
    }
    if (mFocus != Focus::Edit)
        return;
    if (key.keysym.sym == SDLK_HOME)
        mEdit.MoveCaret(0, shift);
    else if (key.keysym.sym == SDLK_END)
        mEdit.MoveCaret(mEdit.Text().size(), shift);
    else
        mEdit.HandleKey(key);
    KeepCaretVisible();
}

void SdlEntryDialog::OnButtonDown(const SDL_MouseButtonEvent& button)
{
    if (mOk.Contains(button.x, button.y) || mCancel.Contains(button.x, button.y)) {
        // Only marks the button; the answer waits for the release. Focus::Edit in mPressed stands
        // for no button.
        mPressed = mOk.Contains(button.x, button.y) ? Focus::Ok : Focus::Cancel;
        mFocus = mPressed;
        return;
    }
    if (!mEditRect.Contains(button.x, button.y))
        return;
    if (button.clicks >= 2) {
        SetFocus(Focus::Edit);
        return;
    }
    // Worked out before mFocus changes below: a shift-click extends the selection only if the
    // field already had the focus.
    const bool extend = mFocus == Focus::Edit && (SDL_GetModState() & KMOD_SHIFT) != 0;
    // Set directly, since SetFocus would select the whole text and lose the caret's place.
    mFocus = Focus::Edit;
    MoveCaret(CaretAt(button.x), extend);
    mSelecting = true;
}

void SdlEntryDialog::OnButtonUp(const SDL_MouseButtonEvent& button)
{
    mSelecting = false;
    // Copied before the reset, so that a release elsewhere lets the button go without answering.
    const Focus pressed = mPressed;
    mPressed = Focus::Edit;
    // A button answers when the press is let go over it.
    if (pressed == Focus::Ok && mOk.Contains(button.x, button.y))
        Answer(true);
    else if (pressed == Focus::Cancel && mCancel.Contains(button.x, button.y))
        Answer(false);
}

void SdlEntryDialog::PaintButton(DialogCanvas& canvas, const DialogRect& rect, const wchar_t* label, Focus which)
{
    canvas.Fill(rect, mPressed == which ? DialogColour::ButtonPressed : DialogColour::Button);
    // The button Enter answers with: the focused one, else the default Ok.
    const bool isDefault = mFocus == which || (mFocus == Focus::Edit && which == Focus::Ok);
    canvas.Frame(rect, isDefault ? DialogColour::Highlight : DialogColour::ButtonBorder);
    const int width = canvas.Measure(label);
    const int top = rect.y + (rect.height - canvas.LineHeight()) / 2;
    canvas.Text(rect, rect.x + (rect.width - width) / 2, top, label, DialogColour::Text);
}

void SdlEntryDialog::Paint(DialogCanvas& canvas)
{
    canvas.Fill(mEditRect, DialogColour::Window);
    canvas.Frame(mEditRect, DialogColour::Border);
    // Leaves out the one-pixel outline, so text and selection do not paint over it.
    const DialogRect inner{mEditRect.x + 1, mEditRect.y + 1, mEditRect.width - 2, mEditRect.height - 2};
    const int top = mEditRect.y + (mEditRect.height - canvas.LineHeight()) / 2;
    const std::wstring_view text(mEdit.Text());
    canvas.Text(inner, TextX(), top, text, DialogColour::Text);
    const int caretX = TextX() + canvas.Measure(text.substr(0, mEdit.Caret()));
    if (mEdit.HasSelection()) {
        const int from = TextX() + canvas.Measure(text.substr(0, SelectionStart()));
        const int to = TextX() + canvas.Measure(text.substr(0, SelectionEnd()));
        // Cut to the field, as either end of the selection may be scrolled out of sight.
        DialogRect selection{std::max(from, inner.x), top, 0, canvas.LineHeight()};
        selection.width = std::min(to, inner.Right()) - selection.x;
        canvas.Fill(selection, DialogColour::Highlight);
        // The whole text is drawn again from the same x but clipped to the selection, so its
        // letters land exactly on those beneath.
        canvas.Text(selection, TextX(), top, text, DialogColour::HighlightText);
    }
    if (mFocus == Focus::Edit && inner.Contains(caretX, top))
        canvas.Fill(DialogRect{caretX, top, 1, canvas.LineHeight()}, DialogColour::Text);
    PaintButton(canvas, mOk, L"Ok", Focus::Ok);
    PaintButton(canvas, mCancel, L"Cancel", Focus::Cancel);
}

} // namespace platform::sdl
