#pragma once
// Puts finished frames on the screen. The SDL back end shows them through a streaming texture;
// the headless one keeps the last frame in memory.
#include "platform/FrameBuffer.h"
#include "platform/Letterbox.h"

#include <cstdint>
#include <vector>

namespace platform {

class Presenter {
public:
    virtual ~Presenter() = default;
    // Shows `frame` (its size may change from frame to frame). False when it could not be shown.
    virtual bool Present(const FrameView& frame) = 0;
    // Shows `frame`, which differs from the one presented last only within `changed` (rectangles
    // of it; none: the same picture again). A presenter that keeps no copy shows it whole.
    virtual bool PresentChanged(const FrameView& frame, const std::vector<PixelRect>& changed)
    {
        (void)changed;
        return Present(frame);
    }
    // Shows a frame of `width` x `height` pixels all of the colour `xrgb` (0x00RRGGBB). Unless the
    // presenter can fill the window with it, the frame is made and presented as any other.
    virtual bool PresentColour(uint32_t xrgb, int width, int height)
    {
        if (width <= 0 || height <= 0)
            return false;
        const FrameBuffer frame(width, height, xrgb);
        return Present(frame.View());
    }
    // Where the presenter keeps the frame shown last in memory of its own: that frame, in which a
    // caller may make the next one (presenting a view of it then copies nothing). Null where the
    // frame goes on to a display.
    virtual FrameBuffer* KeptFrame() { return nullptr; }
    virtual uint64_t PresentedFrames() const = 0;
    // Whether presenting waits for the display's vertical blank (off by default).
    virtual void SetVSync(bool on) = 0;
    virtual bool VSync() const = 0;
};

} // namespace platform
