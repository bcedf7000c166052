#include "platform/sdl/SdlPresenter.h"

#include <cstdlib>
#include <unistd.h>

namespace platform::sdl {

namespace {

// A start-up timer (tools/first-frame) hands a pipe through BRAKKEN_FIRST_FRAME_FD and is told
// of the first frame shown by one byte on it.
void NoteFirstFrame()
{
    const char* fd = std::getenv("BRAKKEN_FIRST_FRAME_FD");
    if (fd == nullptr || *fd == '\0')
        return;
    const int number = std::atoi(fd);
    if (number <= 2)
        return;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(number, &byte, 1);
    ::close(number);
}

} // namespace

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
