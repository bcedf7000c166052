#include "platform/sdl/SdlPresenter.h"

#include "platform/sdl/FirstFrameNote.h"

namespace platform::sdl {

bool SdlPresenter::Present(const FrameView& frame) { return Show(frame, nullptr); }

bool SdlPresenter::PresentChanged(const FrameView& frame, const std::vector<PixelRect>& changed)
{
    return Show(frame, &changed);
}

bool SdlPresenter::Show(const FrameView& frame, const std::vector<PixelRect>* changed)
{
    if (mAlive.expired() || !mWindow->PresentFrame(frame, changed))
        return false;
    if (++mCount == 1)
        NoteFirstFrame();
    return true;
}

void SdlPresenter::SetVSync(bool on)
{
    if (!mAlive.expired() && mWindow->SetVSync(on))
        mVSync = on;
}

} // namespace platform::sdl
