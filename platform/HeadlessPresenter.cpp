#include "platform/HeadlessPresenter.h"

#include "platform/PngWriter.h"

#include <cstring>

namespace platform {

bool HeadlessPresenter::Present(const FrameView& frame)
{
    if (!frame.IsValid())
        return false;
    if (mLast.width != frame.width || mLast.height != frame.height)
        mLast = FrameBuffer(frame.width, frame.height);
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(&mLast.At(0, y), frame.Row(y), static_cast<size_t>(frame.width) * 4);
    ++mCount;
    return true;
}

bool HeadlessPresenter::WriteLastFramePng(const std::string& utf8Path, std::string* error) const
{
    if (mCount == 0) {
        if (error)
            *error = "\"" + utf8Path + "\": no frame has been presented";
        return false;
    }
    return WritePng(mLast.View(), utf8Path, error);
}

} // namespace platform
