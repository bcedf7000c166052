#pragma once
// Presentation without a screen: the last frame is kept and can be written as a PNG file.
#include "platform/Presenter.h"

#include <string>

namespace platform {

class HeadlessPresenter final : public Presenter {
public:
    bool Present(const FrameView& frame) override;
    // Copies only the changed parts into the kept frame.
    bool PresentChanged(const FrameView& frame, const std::vector<PixelRect>& changed) override;
    // The last frame, made in place by callers that present a view of it.
    FrameBuffer* KeptFrame() override { return &mLast; }
    uint64_t PresentedFrames() const override { return mCount; }
    void SetVSync(bool on) override { mVSync = on; }
    bool VSync() const override { return mVSync; }
    // The last frame presented (empty before the first).
    const FrameBuffer& LastFrame() const { return mLast; }
    // Writes the last frame as an RGB PNG file; false (with `error` naming the file) on failure.
    bool WriteLastFramePng(const std::string& utf8Path, std::string* error = nullptr) const;

private:
    // Whether `frame` is a view of the kept frame itself, made in place.
    bool IsKept(const FrameView& frame) const
    {
        return frame.pixels == mLast.pixels.data() && frame.width == mLast.width && frame.height == mLast.height
            && frame.pitch == mLast.width * 4;
    }

    FrameBuffer mLast;
    uint64_t mCount = 0;
    bool mVSync = false;
};

} // namespace platform
