#pragma once
// The window of the headless back end: no screen, every state kept in memory. Tests fill its
// queue (PostMessage, or Input() for translated input) and simulate what a desktop would do.
#include "platform/Window.h"

namespace platform {

class HeadlessWindow final : public Window {
public:
    HeadlessWindow(int width, int height, std::wstring title);

    void Show(ShowCommand command) override;
    bool IsVisible() const override { return mVisible; }
    bool IsMinimized() const override { return mMinimized; }
    bool HasFocus() const override { return mFocus; }
    void BringToFront() override;
    bool SetFullScreen(bool on) override;
    bool IsFullScreen() const override { return mFullScreen; }
    WindowSize ClientSize() const override { return mSize; }
    void SetClientSize(int width, int height) override { mSize = {width, height}; }
    WindowPoint Position() const override { return mPosition; }
    void SetPosition(int x, int y) override { mPosition = {x, y}; }
    FrameInsets Borders() const override { return mBorders; }
    void SetMaximizeBox(bool on) override { mMaximizeBox = on; }
    void SetTitle(const std::wstring& title) override { mTitle = title; }
    std::wstring Title() const override { return mTitle; }
    void SetCapture(bool on) override { mCapture = on; }
    bool HasCapture() const override { return mCapture; }
    WindowPoint CursorPosition() const override;
    bool IsMouseOver() const override;
    void SetCursor(SystemCursor cursor) override
    {
        mCursor = cursor;
        mColorCursor = false;
    }
    SystemCursor Cursor() const override { return mCursor; }
    bool SetColorCursor(const FrameView& image, int hotX, int hotY) override;
    void SetIcon(const FrameView& image) override;

    // Simulation: the desktop gives or takes the focus (posts the activation records).
    void SimulateFocus(bool focus);
    // Simulation: the user maximises the window (only with a maximise box).
    void SimulateMaximize();
    void SetBorders(const FrameInsets& borders) { mBorders = borders; }
    bool HasMaximizeBox() const { return mMaximizeBox; }
    bool HasColorCursor() const { return mColorCursor; }
    const FrameBuffer& Icon() const { return mIcon; }

protected:
    void PumpEvents() override { }
    bool WaitForEvents(uint32_t milliseconds) override;

private:
    WindowSize mSize;
    WindowPoint mPosition;
    std::wstring mTitle;
    bool mVisible = false;
    bool mMinimized = false;
    bool mFocus = false;
    bool mFullScreen = false;
    bool mCapture = false;
    bool mColorCursor = false;
    bool mMaximizeBox = false;
    FrameInsets mBorders;
    SystemCursor mCursor = SystemCursor::Arrow;
    FrameBuffer mIcon;
};

} // namespace platform
