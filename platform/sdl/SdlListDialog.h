#pragma once
// The list chooser of the demo player: a list box filling the dialog less 10 pixels on every
// side, with scroll bars when the lines do not fit. A double click on a line, or Enter on the
// selected one, chooses it; Escape or closing the window chooses nothing.
#include "platform/sdl/SdlDialogPanel.h"

#include <string>
#include <vector>

namespace platform::sdl {

class SdlListDialog final : public DialogPanel {
public:
    SdlListDialog(std::unique_ptr<SystemFont> font, std::vector<std::wstring> lines);

    // The chosen line, or -1.
    int Result() const { return mResult; }
    int Selected() const { return mSelected; }
    int TopLine() const { return mTop; }
    int ScrollX() const { return mLeft; }
    // Where things are, in client pixels: the list's frame, the lines' area, a visible line, the
    // scroll bars' tracks (empty when not shown).
    DialogRect ListRect() const { return mList; }
    DialogRect ContentRect() const { return mContent; }
    DialogRect LineRect(int index) const;
    DialogRect VerticalTrack() const { return mVerticalTrack; }
    DialogRect HorizontalTrack() const { return mHorizontalTrack; }

private:
    enum class Drag { None, Vertical, Horizontal };

    void Paint(DialogCanvas& canvas) override;
    void Layout();
    int VisibleLines() const;
    int MaxTop() const;
    int MaxLeft() const;
    void ScrollTo(int top, int left);
    void Select(int index);
    void OnKey(const SDL_KeyboardEvent& key) override;
    void OnButtonDown(const SDL_MouseButtonEvent& button) override;
    void OnButtonUp(const SDL_MouseButtonEvent& button) override;
    void OnMotion(const SDL_MouseMotionEvent& motion) override;
    void OnWheel(int steps) override;

    std::vector<std::wstring> mLines;
    int mLineHeight = 1;
    int mExtent = 0; // width of the widest line plus an average character
    DialogRect mList;
    DialogRect mContent;
    DialogRect mVerticalTrack;
    DialogRect mHorizontalTrack;
    int mTop = 0; // first visible line
    int mLeft = 0; // pixels scrolled to the left
    int mSelected = -1;
    int mResult = -1;
    Drag mDrag = Drag::None;
    int mDragGrab = 0; // where the thumb was taken, from its start
};

} // namespace platform::sdl
