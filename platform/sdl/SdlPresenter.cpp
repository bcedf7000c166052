#include "platform/sdl/SdlPresenter.h"

#include "platform/sdl/FirstFrameNote.h"

namespace platform::sdl {

bool SdlPresenter::Present(const FrameView& frame)
{
    if (mAlive.expired() || !mWindow->PresentFrame(frame))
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
