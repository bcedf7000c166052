#pragma once
// The inside of one of the player's small dialogs: it draws itself on its own canvas, takes the
// SDL events of its window (positions in client pixels) and says when it is finished.
// RunDialogWindow shows it in a window of its own.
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
    // Hands a key, typed text, a left-button press or release, a move or a wheel turn on.
    void HandleEvent(const SDL_Event& event);
    // The dialog ends without an answer.
    void Close() { mFinished = true; }
    // The window's close box was pressed: most dialogs end without an answer.
    virtual void CloseRequested() { Close(); }
    bool Finished() const { return mFinished; }

protected:
    explicit DialogPanel(std::unique_ptr<SystemFont> font) : mCanvas(std::move(font)) { }
    virtual void Paint(DialogCanvas& canvas) = 0;
    virtual void OnKey(const SDL_KeyboardEvent& key) = 0;
    virtual void OnText(const char* /*utf8*/) { }
    virtual void OnButtonDown(const SDL_MouseButtonEvent& button) = 0;
    virtual void OnButtonUp(const SDL_MouseButtonEvent& button) = 0;
    virtual void OnMotion(const SDL_MouseMotionEvent& motion) = 0;
    virtual void OnWheel(int /*steps*/) { }
    void Finish() { mFinished = true; }

    DialogCanvas mCanvas;

private:
    bool mFinished = false;
};

} // namespace platform::sdl
