#pragma once
// The SDL2 window: SDL events become Windows-numbered records in the window's queue; the window
// also owns the renderer and the streaming texture its frames are shown through. SDL is called
// from the main thread only (records may be posted from any thread).
#include "platform/Letterbox.h"
#include "platform/Window.h"

#include <SDL.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::sdl {

// The id of the window an event is meant for; 0 for events of no window.
uint32_t EventWindowId(const SDL_Event& event);

class SdlWindow final : public Window {
public:
    // Null (with `error`) when SDL cannot make the window.
    static std::unique_ptr<SdlWindow> Create(int width, int height, const std::wstring& title, std::string* error);
    ~SdlWindow() override;

    void Show(ShowCommand command) override;
    bool IsVisible() const override;
    bool IsMinimized() const override;
    bool HasFocus() const override;
    void BringToFront() override;
    bool SetFullScreen(bool on) override;
    bool IsFullScreen() const override { return mFullScreen; }
    WindowSize ClientSize() const override { return mSize; }
    void SetClientSize(int width, int height) override;
    WindowPoint Position() const override;
    void SetPosition(int x, int y) override;
    FrameInsets Borders() const override;
    void SetMaximizeBox(bool on) override;
    void SetTitle(const std::wstring& title) override;
    std::wstring Title() const override { return mTitle; }
    void SetCapture(bool on) override;
    bool HasCapture() const override { return mCapture; }
    WindowPoint CursorPosition() const override;
    bool IsMouseOver() const override;
    void SetCursor(SystemCursor cursor) override;
    SystemCursor Cursor() const override { return mCursor; }
    bool SetColorCursor(const FrameView& image, int hotX, int hotY) override;
    void SetIcon(const FrameView& image) override;

    // Turns one SDL event into records (events of other windows are ignored). Pump calls it;
    // tests may hand it made-up events.
    void HandleEvent(const SDL_Event& event);
    // Shows a frame letterboxed in the window; false when SDL fails.
    // Shows `frame`; with `changed`, the window's texture still holds the frame before, which
    // differs only there.
    bool PresentFrame(const FrameView& frame, const std::vector<PixelRect>* changed = nullptr);
    // Shows a frame of `width` x `height` pixels all of the colour `xrgb`, letterboxed as a frame
    // is, by filling the window; the texture is left as it was and filled whole next time.
    bool PresentColour(uint32_t xrgb, int width, int height);
    // Makes presenting wait for the vertical blank, or not; false when SDL cannot.
    bool SetVSync(bool on);
    // How many pixels of the window's picture presenting has sent to the display so far.
    uint64_t SentPixels() const { return mSentPixels; }
    // Whether SDL asked the program to end (a signal such as SIGTERM; posted as WM_ENDSESSION).
    bool EndRequested() const { return mEndRequested; }
    SDL_Window* Handle() const { return mWindow; }
    // Expires when the window is destroyed (for objects that outlive it, such as a presenter).
    std::weak_ptr<void> AliveToken() const { return mAlive; }
    uint32_t Id() const { return mId; }

protected:
    void PumpEvents() override;
    bool WaitForEvents(uint32_t milliseconds) override;
    void OnCursorDisplayChanged(bool shown) override;

private:
    // SDL shows the cursor exactly while the display count allows it and the shape is not Hidden.
    void ApplyCursorVisibility();
    SdlWindow() = default;
    // The part of the window a frame is shown in: its real size on the display, within what the
    // renderer draws.
    WindowSize OutputSize() const;
    // The window's size on the display. Asking the X server costs a round trip, so the answer is
    // kept until the window may have changed: a window event, a change of ours, or a shown size
    // that SDL does not agree with yet (a request the server has still to carry out).
    WindowSize ShownSize() const;
    WindowPoint ToClient(int windowX, int windowY) const;
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void PostUnlessQueued(uint32_t message);

    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mTexture = nullptr;
    int mTextureWidth = 0;
    int mTextureHeight = 0;
    // The texture holds the frame last presented (a one-colour frame is filled, not copied).
    bool mTextureHoldsFrame = false;
    uint32_t mId = 0;
    WindowSize mSize;
    // What the last frame was letterboxed into; none until a frame is shown or after a change.
    mutable WindowSize mOutput;
    mutable WindowSize mShown;
    mutable bool mShownDue = true;
    // The renderer draws onto the window's surface, which keeps the last picture between presents.
    bool mSurfaceKeepsPicture = false;
    // The next present copies the whole frame: the window's surface may hold something else.
    bool mWholeCopyDue = true;
    bool mVSync = false;
    std::vector<SDL_Rect> mSentParts;
    uint64_t mSentPixels = 0;
    std::wstring mTitle;
    bool mFullScreen = false;
    bool mCapture = false;
    bool mEndRequested = false;
    SystemCursor mCursor = SystemCursor::Arrow;
    std::map<SystemCursor, SDL_Cursor*> mSystemCursors;
    SDL_Cursor* mColorCursor = nullptr;
};

} // namespace platform::sdl
