#pragma once
// One window of the crash reporter drawn from its description: texts in their own fonts, edit
// boxes with a border and a vertical scroll bar (the report to read, the comment to type, with
// the keyboard's focus), and push buttons that answer when a press is let go over them. The
// progress window does not end on its own: Abort and its close box only ask for the abort.
#include "platform/crash/ReporterWindows.h"
#include "platform/sdl/SdlDialogPanel.h"
#include "platform/sdl/SdlDialogScrollBar.h"
#include "platform/sdl/SdlTextEdit.h"
#include "platform/sdl/SdlTextWrap.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::sdl {

class SdlReporterPanel final : public DialogPanel {
public:
    enum class Kind { Answering, Progress };

    SdlReporterPanel(const crash::WindowSpec& window, Kind kind);

    // The button pressed (none for the close box) and the comment box's text in the code page,
    // lines ended by "\r\n".
    crash::WindowAnswer Answer() const;
    bool AbortRequested() const { return mAbortRequested; }
    // Replaces the first text (the progress window's "Please Wait").
    void SetFirstText(std::wstring text);

    void CloseRequested() override;

    // Where the controls are, in the window's order, and the edit boxes' scroll state.
    DialogRect ControlRect(size_t index) const { return mControls[index].rect; }
    DialogRect ScrollTrack(size_t index) const { return mControls[index].track; }
    int TopLine(size_t index) const { return mControls[index].topLine; }
    size_t LineCount(size_t index) const { return mControls[index].lines.size(); }
    int VisibleLines(size_t index) const;
    DialogRect TextArea(size_t index) const;

private:
    struct Control {
        crash::WindowControl spec;
        DialogRect rect;
        DialogRect track; // empty without a scroll bar
        std::unique_ptr<SystemFont> font;
        std::wstring shown; // what a text shows, lines ended by "\n"
        std::vector<WrappedLine> lines;
        int topLine = 0;
    };

    void Paint(DialogCanvas& canvas) override;
    void OnKey(const SDL_KeyboardEvent& key) override;
    void OnText(const char* utf8) override;
    void OnButtonDown(const SDL_MouseButtonEvent& button) override;
    void OnButtonUp(const SDL_MouseButtonEvent& button) override;
    void OnMotion(const SDL_MouseMotionEvent& motion) override;
    void OnWheel(int steps) override;

    const std::wstring& TextOf(const Control& control) const;
    void Relayout(Control& control);
    void ScrollTo(Control& control, int topLine);
    void KeepCaretVisible();
    size_t PositionAt(const Control& control, int x, int y) const;
    ScrollBarLayout Bar(size_t index) const;
    void PaintEdit(DialogCanvas& canvas, size_t index);
    void PaintButton(DialogCanvas& canvas, size_t index);
    void Press(size_t index);

    Kind mKind;
    std::vector<Control> mControls;
    std::optional<size_t> mEditIndex; // the comment box
    TextEdit mEdit{L"", true};
    std::optional<size_t> mPressed; // a button held down by the mouse
    std::optional<size_t> mDragging; // a scroll bar's thumb being dragged
    int mDragOffset = 0; // the pointer's distance from the thumb's start
    bool mSelecting = false;
    std::wstring mAnswer;
    bool mAbortRequested = false;
};

} // namespace platform::sdl
