/*
 * Stands in for a window by keeping the last presented frame in memory, where it can be written
 * out as a PNG. Both ways of presenting count each accepted frame, and a count of zero means that
 * nothing has been kept yet.
 */
#include "platform/HeadlessPresenter.h"

#include "platform/PngWriter.h"

#include <algorithm>
#include <cstring>

namespace platform {

bool HeadlessPresenter::Present(const FrameView& frame)
{
    if (!frame.IsValid())
        return false;
    if (IsKept(frame)) {
        ++mCount;
        return true;
    }
    if (mLast.width != frame.width || mLast.height != frame.height)
        mLast = FrameBuffer(frame.width, frame.height);
    // Copied row by row because the source pitch may exceed width * 4, while the kept rows have no
    // gaps.
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(&mLast.At(0, y), frame.Row(y), static_cast<size_t>(frame.width) * 4);
    ++mCount;
    return true;
}

bool HeadlessPresenter::PresentChanged(const FrameView& frame, const std::vector<PixelRect>& changed)
{
    // Before the first frame, or at another size, the kept frame holds nothing of this one.
    if (mCount == 0 || mLast.width != frame.width || mLast.height != frame.height)
        return Present(frame);
    if (!frame.IsValid())
        return false;
    if (IsKept(frame)) {
        ++mCount;
        return true;
    }
    for (const PixelRect& part : changed) {
        const int left = std::max(part.x, 0), top = std::max(part.y, 0);
        // Uses the unclipped x: a part at -5 with width 20 covers columns 0 to 14.
        const int right = std::min(part.x + part.width, frame.width);
        const int bottom = std::min(part.y + part.height, frame.height);
        // A negative width would turn into a huge size_t in memcpy; an empty height just skips the
        // loop.
        if (right <= left)
            continue;
        for (int y = top; y < bottom; ++y)
            std::memcpy(&mLast.At(left, y), frame.Row(y) + left, static_cast<size_t>(right - left) * 4);
    }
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
