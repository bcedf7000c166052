#pragma once
// The inside of one of the player's small dialogs: it draws itself on its own canvas, takes the
// SDL events of its window (positions in client pixels) and says when it is finished. The modal
// loop of SdlPlayerDialogs shows it in a window of its own.
#include "platform/sdl/SdlDialogCanvas.h"

#include <SDL.h>

namespace platform::sdl {

class DialogPanel {
public:
    virtual ~DialogPanel() = default;

    // The client area's picture, drawn afresh.
    const FrameBuffer& Draw()
    {
        mCanvas.Fill(DialogRect{0, 0, mCanvas.Width(), mCanvas.Height()}, DialogColour::Face);
        Paint(mCanvas);
        return mCanvas.Picture();
    }
    int ClientWidth() const { return mCanvas.Width(); }
    int ClientHeight() const { return mCanvas.Height(); }
    virtual void HandleEvent(const SDL_Event& event) = 0;
    // The window was closed: the dialog ends without an answer.
    void Close() { mFinished = true; }
    bool Finished() const { return mFinished; }

protected:
    explicit DialogPanel(std::unique_ptr<SystemFont> font) : mCanvas(std::move(font)) { }
    virtual void Paint(DialogCanvas& canvas) = 0;
    void Finish() { mFinished = true; }

    DialogCanvas mCanvas;

private:
    bool mFinished = false;
};

} // namespace platform::sdl
