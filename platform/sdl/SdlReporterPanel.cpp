/*
 * Draws and drives a reporter window from a description of buttons and text boxes with fixed
 * places, fonts and texts. The constructor turns each description into a Control, and the first
 * editable box gets mEdit, whose text from then on stands in for the control's own. Wrapped lines
 * are offsets into the current text, and painting, caret moves and hit tests all read them, so a
 * change of text must be followed by Relayout. A pressed button stores its label as the answer and
 * finishes the panel, but in a progress window it only raises the abort flag.
 */
#include "platform/sdl/SdlReporterPanel.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cstdlib>

namespace platform::sdl {

namespace {

constexpr int kScrollBarWidth = 17;
constexpr int kReportWheelLines = 3;

// Adding 36, half of 72, rounds to the nearest pixel: 8 points at 96 dpi are (768 + 36) / 72 = 11,
// where plain division would give 10.
std::unique_ptr<SystemFont> CreateControlFont(const crash::ControlFont& font)
{
    SystemFontRequest request;
    request.face = font.face;
    // Points to pixels at the display's resolution, rounded as the system rounds them.
    request.pixelHeight = (font.points * DisplayDpi() + 36) / 72;
    request.bold = font.bold;
    return CreateSystemFont(request);
}

// A \r\n pair becomes a single \n. Offsets in a control's wrapped lines therefore count in this
// shortened text and not in spec.text.
std::wstring WithoutCarriageReturns(const std::wstring& text)
{
    std::wstring shown;
    shown.reserve(text.size());
    for (wchar_t c : text)
        if (c != L'\r')
            shown += c;
    return shown;
}

} // namespace

SdlReporterPanel::SdlReporterPanel(const crash::WindowSpec& window, Kind kind)
    : DialogPanel(CreateDialogFont()), mKind(kind)
{
    mCanvas.Resize(window.width, window.height);
    for (const crash::WindowControl& spec : window.controls) {
        Control control;
        control.spec = spec;
        control.rect = DialogRect{spec.x, spec.y, spec.width, spec.height};
        // The track lies one pixel inside the frame: for a box at x 10 with a width of 200 it
        // starts at 210 - 1 - 17 = 192.
        if (spec.framed)
            control.track = DialogRect{
                control.rect.Right() - 1 - kScrollBarWidth, control.rect.y + 1, kScrollBarWidth, spec.height - 2};
        control.font = CreateControlFont(spec.font);
        control.shown = WithoutCarriageReturns(spec.text);
        // The index is the place this control takes when it is pushed below. Later editable boxes
        // get no editor and behave as read-only ones.
        if (spec.kind == "EDIT" && spec.editable && !mEditIndex) {
            mEditIndex = mControls.size();
            mEdit = TextEdit(spec.text, true);
            mEdit.MoveCaret(mEdit.Text().size(), false);
        }
        mControls.push_back(std::move(control));
        // Only after the push, because Relayout finds a control's index from its address inside
        // mControls.
        Relayout(mControls.back());
    }
}

// Turns each \n of the edited text back into \r\n before the conversion to code page 1251. Without
// an editable box only the button is filled in.
crash::WindowAnswer SdlReporterPanel::Answer() const
{
    crash::WindowAnswer answer;
    answer.button = mAnswer;
    if (mEditIndex) {
        std::wstring text;
        for (wchar_t c : mEdit.Text())
            text += c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
        answer.text = WideToCp1251(text);
    }
    return answer;
}

// Replaces the text of the first read-only box and wraps it anew. The box keeps its scroll
// position as far as the new number of lines allows; without such a box nothing happens.
void SdlReporterPanel::SetFirstText(std::wstring text)
{
    for (Control& control : mControls) {
        if (control.spec.kind == "EDIT" && !control.spec.editable) {
            control.spec.text = text;
            control.shown = WithoutCarriageReturns(text);
            Relayout(control);
            return;
        }
    }
}

// A progress window stays open on a close request and only remembers that an abort was asked for.
void SdlReporterPanel::CloseRequested()
{
    if (mKind == Kind::Progress)
        mAbortRequested = true;
    else
        Close();
}

// A framed box gives up the bar's width even when its text fits, so the wrapping never depends on
// the number of lines. A width of 200 leaves 200 - 3 - 17 - 3 = 177 for text.
DialogRect SdlReporterPanel::TextArea(size_t index) const
{
    const Control& control = mControls[index];
    const DialogRect& r = control.rect;
    if (!control.spec.framed)
        return DialogRect{r.x + 1, r.y, r.width - 2, r.height};
    return DialogRect{r.x + 3, r.y + 2, r.width - 3 - kScrollBarWidth - 3, r.height - 4};
}

int SdlReporterPanel::VisibleLines(size_t index) const
{
    return std::max(1, TextArea(index).height / std::max(1, mControls[index].font->Height()));
}

// The editable control is recognised by its address, so pass the element of mControls itself; a
// copy would give the text from before any editing.
const std::wstring& SdlReporterPanel::TextOf(const Control& control) const
{
    if (mEditIndex && &control == &mControls[*mEditIndex])
        return mEdit.Text();
    return control.shown;
}

// Ends with ScrollTo, so that a text that has become shorter cannot leave the top line past the
// end.
void SdlReporterPanel::Relayout(Control& control)
{
    const size_t index = static_cast<size_t>(&control - mControls.data());
    control.lines = WrapText(*control.font, TextOf(control), TextArea(index).width);
    ScrollTo(control, control.topLine);
}

void SdlReporterPanel::ScrollTo(Control& control, int topLine)
{
    const size_t index = static_cast<size_t>(&control - mControls.data());
    const int last = std::max(static_cast<int>(control.lines.size()) - VisibleLines(index), 0);
    control.topLine = std::clamp(topLine, 0, last);
}

void SdlReporterPanel::KeepCaretVisible()
{
    if (!mEditIndex)
        return;
    Control& control = mControls[*mEditIndex];
    const int line = static_cast<int>(LineOfPosition(control.lines, mEdit.Caret()));
    const int visible = VisibleLines(*mEditIndex);
    if (line < control.topLine)
        control.topLine = line;
    else if (line >= control.topLine + visible)
        control.topLine = line - visible + 1;
}

// Gives the text offset for a point, which may lie outside the box: above it counts as the line
// before the top one, below it the rows simply go on. With KeepCaretVisible this makes a selection
// dragged past the edge scroll the text. The control needs at least one wrapped line.
size_t SdlReporterPanel::PositionAt(const Control& control, int x, int y) const
{
    const size_t index = static_cast<size_t>(&control - mControls.data());
    const DialogRect area = TextArea(index);
    const int height = std::max(1, control.font->Height());
    // The case above the area is separate because integer division rounds towards zero and would
    // give row 0 for a point just above it.
    const int row = y < area.y ? -1 : (y - area.y) / height;
    const int line = std::clamp(control.topLine + row, 0, static_cast<int>(control.lines.size()) - 1);
    const WrappedLine& wrapped = control.lines[static_cast<size_t>(line)];
    const std::wstring_view text(TextOf(control));
    // The character boundary nearest the point.
    size_t best = wrapped.start;
    int bestDistance = std::abs(x - area.x);
    // Each boundary is measured from the start of the line, as the text is drawn. With characters
    // 6 pixels wide, an x of 8 is 2 from the first boundary and 4 from the second, so the offset
    // is 1; on a tie the earlier one stays.
    for (size_t i = wrapped.start + 1; i <= wrapped.end; ++i) {
        const int distance
            = std::abs(x - (area.x + control.font->Measure(text.substr(wrapped.start, i - wrapped.start))));
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

ScrollBarLayout SdlReporterPanel::Bar(size_t index) const
{
    const Control& control = mControls[index];
    return LayoutScrollBar(
        control.track, true, static_cast<int>(control.lines.size()), VisibleLines(index), control.topLine);
}

// Handles the keys that depend on wrapped lines here and leaves the others to mEdit. Without an
// editable box, or in a progress window, keys do nothing.
void SdlReporterPanel::OnKey(const SDL_KeyboardEvent& key)
{
    if (!mEditIndex || mKind == Kind::Progress)
        return;
    Control& control = mControls[*mEditIndex];
    const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    const size_t line = LineOfPosition(control.lines, mEdit.Caret());
    // A reference into control.lines, which Relayout replaces, so it may be used only until the
    // switch is done.
    const WrappedLine& wrapped = control.lines[line];
    const DialogRect area = TextArea(*mEditIndex);
    const int height = std::max(1, control.font->Height());
    auto toLine = [&](int steps) {
        // Up and down keep the caret's distance from the left.
        const std::wstring_view text(mEdit.Text());
        const int x = area.x + control.font->Measure(text.substr(wrapped.start, mEdit.Caret() - wrapped.start));
        const int target = std::clamp(static_cast<int>(line) + steps, 0, static_cast<int>(control.lines.size()) - 1);
        // PositionAt finds the line from topLine and the height of the point. Making the target
        // the top line and aiming at the middle of the first row picks it even when it is scrolled
        // out; the old value is put back, and the real scrolling is left to KeepCaretVisible.
        const int saved = control.topLine;
        control.topLine = target;
        mEdit.MoveCaret(PositionAt(control, x, area.y + height / 2), shift);
        control.topLine = saved;
    };
    switch (key.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        mEdit.Insert(L"\n");
        break;
    case SDLK_HOME:
        // With Ctrl, Home and End go to the ends of the whole text, otherwise to those of the
        // wrapped line, which may be only part of a paragraph.
        mEdit.MoveCaret(ctrl ? 0 : wrapped.start, shift);
        break;
    case SDLK_END:
        mEdit.MoveCaret(ctrl ? mEdit.Text().size() : wrapped.end, shift);
        break;
    case SDLK_UP:
        toLine(-1);
        break;
    case SDLK_DOWN:
        toLine(1);
        break;
    case SDLK_PAGEUP:
        toLine(-VisibleLines(*mEditIndex));
        break;
    case SDLK_PAGEDOWN:
        toLine(VisibleLines(*mEditIndex));
        break;
    default:
        // A key that mEdit does not take leaves the layout and the scroll position alone.
        if (!mEdit.HandleKey(key))
            return;
        break;
    }
    // Wrap first: KeepCaretVisible looks the caret up in the lines, and the key may just have
    // changed the text under them.
    Relayout(control);
    KeepCaretVisible();
}

void SdlReporterPanel::OnText(const char* utf8)
{
    if (!mEditIndex || mKind == Kind::Progress)
        return;
    mEdit.Insert(Utf8ToWide(utf8));
    Relayout(mControls[*mEditIndex]);
    KeepCaretVisible();
}

// The first control in list order that contains the point takes the click, and no later one sees
// it. A disabled button takes it too, without being pressed.
void SdlReporterPanel::OnButtonDown(const SDL_MouseButtonEvent& button)
{
    for (size_t i = 0; i < mControls.size(); ++i) {
        Control& control = mControls[i];
        if (!control.rect.Contains(button.x, button.y))
            continue;
        if (control.spec.kind == "BUTTON") {
            if (control.spec.enabled)
                mPressed = i;
            return;
        }
        if (control.track.Contains(button.x, button.y)) {
            const ScrollBarLayout bar = Bar(i);
            if (bar.thumb.Contains(button.x, button.y)) {
                mDragging = i;
                // Where in the thumb it was taken; OnMotion subtracts it, so the thumb keeps its
                // place under the pointer.
                mDragOffset = button.y - bar.thumb.y;
            } else {
                // A click on the track pages towards it.
                const int page = VisibleLines(i);
                ScrollTo(control, control.topLine + (button.y < bar.thumb.y ? -page : page));
            }
            return;
        }
        // With no editable box the empty index equals no control, so a click in a read-only text
        // does nothing.
        if (mEditIndex == i) {
            const bool extend = (SDL_GetModState() & KMOD_SHIFT) != 0;
            mEdit.MoveCaret(PositionAt(control, button.x, button.y), extend);
            mSelecting = true;
            KeepCaretVisible();
        }
        return;
    }
}

void SdlReporterPanel::OnMotion(const SDL_MouseMotionEvent& motion)
{
    if (mDragging) {
        Control& control = mControls[*mDragging];
        const int lines = static_cast<int>(control.lines.size());
        ScrollTo(
            control, ScrollOffsetAt(Bar(*mDragging), true, motion.y - mDragOffset, lines, VisibleLines(*mDragging)));
    } else if (mSelecting) {
        // mSelecting is set only for the editable box, so mEditIndex has a value here.
        mEdit.MoveCaret(PositionAt(mControls[*mEditIndex], motion.x, motion.y), true);
        KeepCaretVisible();
    }
}

void SdlReporterPanel::OnButtonUp(const SDL_MouseButtonEvent& button)
{
    mSelecting = false;
    mDragging.reset();
    // The press is cleared whether or not the button answers, so moving off a button before
    // letting go cancels it.
    const std::optional<size_t> pressed = mPressed;
    mPressed.reset();
    // A button answers when the press is let go over it.
    if (pressed && mControls[*pressed].rect.Contains(button.x, button.y))
        Press(*pressed);
}

void SdlReporterPanel::OnWheel(int steps)
{
    int x = 0;
    int y = 0;
    // The wheel call brings only steps, so the pointer's place is asked of SDL.
    SDL_GetMouseState(&x, &y);
    // The box under the pointer, else the first one that scrolls.
    Control* target = nullptr;
    for (Control& control : mControls) {
        if (!control.spec.framed)
            continue;
        if (target == nullptr || control.rect.Contains(x, y))
            target = &control;
        if (control.rect.Contains(x, y))
            break;
    }
    if (target != nullptr)
        ScrollTo(*target, target->topLine - steps * kReportWheelLines);
}

// The answer is the button's text as given in the description, so whoever reads it has to compare
// it with that text. In a progress window the panel stays open.
void SdlReporterPanel::Press(size_t index)
{
    if (mKind == Kind::Progress) {
        mAbortRequested = true;
        return;
    }
    mAnswer = mControls[index].spec.text;
    Finish();
}

void SdlReporterPanel::PaintEdit(DialogCanvas& canvas, size_t index)
{
    const Control& control = mControls[index];
    const bool editable = mEditIndex == index;
    canvas.Fill(control.rect, editable ? DialogColour::Window : DialogColour::Face);
    if (control.spec.framed)
        canvas.Frame(control.rect, DialogColour::Border);
    const DialogRect area = TextArea(index);
    const int height = control.font->Height();
    const std::wstring_view text(TextOf(control));
    const int visible = VisibleLines(index);
    for (int row = 0; row < visible; ++row) {
        const size_t line = static_cast<size_t>(control.topLine + row);
        if (line >= control.lines.size())
            break;
        const WrappedLine& wrapped = control.lines[line];
        const int top = area.y + row * height;
        const std::wstring_view shown = text.substr(wrapped.start, wrapped.end - wrapped.start);
        canvas.Text(*control.font, area, area.x, top, shown, DialogColour::Text);
        if (!editable)
            continue;
        // Cuts the selection to this line: a selection of 5 to 30 on a line from 20 to 40 gives 20
        // to 30, while a line from 40 to 50 gives 40 to 30 and is skipped.
        const size_t from = std::max(mEdit.SelectionStart(), wrapped.start);
        const size_t to = std::min(mEdit.SelectionEnd(), wrapped.end);
        if (mEdit.HasSelection() && from < to) {
            const int left = area.x + control.font->Measure(text.substr(wrapped.start, from - wrapped.start));
            const int right = area.x + control.font->Measure(text.substr(wrapped.start, to - wrapped.start));
            DialogRect selection{left, top, right - left, height};
            // Keeps the highlight within the text area and so off the scroll bar.
            selection.width = std::min(selection.Right(), area.Right()) - selection.x;
            canvas.Fill(selection, DialogColour::Highlight);
            // Draws the whole line again from the same x, clipped to the selection, so the
            // characters keep their places when they change colour.
            canvas.Text(*control.font, selection, area.x, top, shown, DialogColour::HighlightText);
        }
    }
    if (editable) {
        const size_t line = LineOfPosition(control.lines, mEdit.Caret());
        const int row = static_cast<int>(line) - control.topLine;
        // The caret's line can be scrolled out of sight by the wheel or the bar, which do not move
        // the caret; then none is drawn.
        if (row >= 0 && row < visible) {
            const WrappedLine& wrapped = control.lines[line];
            // A caret beyond the characters this line shows is drawn at their end.
            const size_t caret = std::min(mEdit.Caret(), wrapped.end);
            const int x = area.x + control.font->Measure(text.substr(wrapped.start, caret - wrapped.start));
            if (x < area.Right())
                canvas.Fill(DialogRect{x, area.y + row * height, 1, height}, DialogColour::Text);
        }
    }
    if (control.spec.framed)
        PaintScrollBar(canvas, Bar(index), true);
}

void SdlReporterPanel::PaintButton(DialogCanvas& canvas, size_t index)
{
    const Control& control = mControls[index];
    // mPressed changes only when a mouse button goes down or up, so the button keeps its pressed
    // look while the pointer is moved off it.
    canvas.Fill(control.rect, mPressed == index ? DialogColour::ButtonPressed : DialogColour::Button);
    // Every button of these windows is a default push button.
    canvas.Frame(control.rect, DialogColour::Highlight);
    const std::wstring_view label(control.spec.text);
    const int width = control.font->Measure(label);
    // Centres the label both ways: 30 pixels of text in a width of 80 leave 25 on each side. A
    // label wider than its button starts left of it and is cut at both edges.
    const int top = control.rect.y + (control.rect.height - control.font->Height()) / 2;
    canvas.Text(*control.font, control.rect, control.rect.x + (control.rect.width - width) / 2, top, label,
        control.spec.enabled ? DialogColour::Text : DialogColour::DisabledText);
}

// Whatever is not a "BUTTON" is painted as a text box, so plain labels without a frame take that
// path too.
void SdlReporterPanel::Paint(DialogCanvas& canvas)
{
    for (size_t i = 0; i < mControls.size(); ++i) {
        if (mControls[i].spec.kind == "BUTTON")
            PaintButton(canvas, i);
        else
            PaintEdit(canvas, i);
    }
}

} // namespace platform::sdl
