/*
 * Passes frames and plain colours on to an SDL window for as long as that window exists, counting
 * each one shown and noting the first.
 */
#include "platform/sdl/SdlPresenter.h"

#include "platform/sdl/FirstFrameNote.h"

namespace platform::sdl {

bool SdlPresenter::Present(const FrameView& frame) { return Show(frame, nullptr); }

bool SdlPresenter::PresentChanged(const FrameView& frame, const std::vector<PixelRect>& changed)
{
    return Show(frame, &changed);
}

bool SdlPresenter::PresentColour(uint32_t xrgb, int width, int height)
{
    if (mAlive.expired() || !mWindow->PresentColour(xrgb, width, height))
        return false;
    Shown();
    return true;
}

bool SdlPresenter::Show(const FrameView& frame, const std::vector<PixelRect>* changed)
{
    // The token must be tested first: mWindow is a plain pointer that dangles once the window is
    // gone.
    if (mAlive.expired() || !mWindow->PresentFrame(frame, changed))
        return false;
    Shown();
    return true;
}

void SdlPresenter::Shown()
{
    if (++mCount == 1)
        NoteFirstFrame();
}

void SdlPresenter::SetVSync(bool on)
{
    if (!mAlive.expired() && mWindow->SetVSync(on))
        mVSync = on;
}

} // namespace platform::sdl
