/*
 * Stands in for a desktop window by keeping its state in members and posting the records a real
 * one would cause. Show, BringToFront and the Simulate calls change that state and queue size or
 * activation records, while pointer queries read what Input() last received. Changing the client
 * size or full-screen state posts nothing.
 */
#include "platform/HeadlessWindow.h"

#include "platform/Clock.h"

#include <limits>
#include <utility>

namespace platform {

HeadlessWindow::HeadlessWindow(int width, int height, std::wstring title)
    : mSize{width, height}, mTitle(std::move(title))
{
}

void HeadlessWindow::Show(ShowCommand command)
{
    switch (command) {
    case ShowCommand::Hide:
        mVisible = false;
        SimulateFocus(false);
        break;
    case ShowCommand::Show:
        mVisible = true;
        SimulateFocus(true);
        break;
    case ShowCommand::ShowNoActivate:
        mVisible = true;
        break;
    // Minimising leaves visibility and focus as they were; only the first of several calls posts a
    // record.
    case ShowCommand::Minimize:
        if (!mMinimized) {
            mMinimized = true;
            PostMessage(WM_SIZE, SIZE_MINIMIZED, 0);
        }
        break;
    case ShowCommand::Restore:
        mVisible = true;
        if (mMinimized) {
            mMinimized = false;
            PostMessage(WM_SIZE, SIZE_RESTORED, MakeLParam(mSize.width, mSize.height));
        }
        break;
    }
}

void HeadlessWindow::BringToFront()
{
    if (mVisible)
        SimulateFocus(true);
}

bool HeadlessWindow::SetFullScreen(bool on)
{
    mFullScreen = on;
    return true;
}

WindowPoint HeadlessWindow::CursorPosition() const
{
    const auto& input = Input();
    return {input.MouseX(), input.MouseY()};
}

bool HeadlessWindow::IsMouseOver() const
{
    const auto& input = Input();
    // The right and bottom edges are outside: at width 640, x 639 is over the window and 640 is
    // not.
    return input.MouseInside() && input.MouseX() >= 0 && input.MouseY() >= 0 && input.MouseX() < mSize.width
        && input.MouseY() < mSize.height;
}

bool HeadlessWindow::SetColorCursor(const FrameView& image, int, int)
{
    if (!image.IsValid())
        return false;
    mColorCursor = true;
    return true;
}

void HeadlessWindow::SetIcon(const FrameView& image)
{
    // Cleared first, so an invalid image leaves an empty icon, not the previous one.
    mIcon = FrameBuffer();
    if (!image.IsValid())
        return;
    mIcon = FrameBuffer(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            mIcon.At(x, y) = image.Row(y)[x];
}

void HeadlessWindow::SimulateMaximize()
{
    if (mMaximizeBox)
        PostMessage(WM_SIZE, SIZE_MAXIMIZED, MakeLParam(mSize.width, mSize.height));
}

void HeadlessWindow::SimulateFocus(bool focus)
{
    // Repeated calls with the same state post no second activation record.
    if (focus == mFocus)
        return;
    mFocus = focus;
    PostActivation(focus);
}

bool HeadlessWindow::WaitForEvents(uint32_t milliseconds)
{
    // Only a timer can produce a record here; waiting for it moves a manual clock.
    if (milliseconds == std::numeric_limits<uint32_t>::max())
        return false;
    // Zero only polls and leaves the clock alone.
    if (milliseconds > 0)
        GetClock().Sleep(milliseconds);
    return true;
}

} // namespace platform
