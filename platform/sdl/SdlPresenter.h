#pragma once
// Frames shown in an SDL window through its streaming texture, letterboxed when the window is
// larger than the frame (full screen).
#include "platform/Presenter.h"
#include "platform/sdl/SdlWindow.h"

#include <memory>

namespace platform::sdl {

class SdlPresenter final : public Presenter {
public:
    explicit SdlPresenter(SdlWindow& window) : mWindow(&window), mAlive(window.AliveToken()) { }
    // False when the frame is invalid, SDL fails or the window is gone.
    bool Present(const FrameView& frame) override;
    // Updates only the changed parts of the window's texture.
    bool PresentChanged(const FrameView& frame, const std::vector<PixelRect>& changed) override;
    // Fills the window's picture with the colour: nothing goes through the texture.
    bool PresentColour(uint32_t xrgb, int width, int height) override;
    uint64_t PresentedFrames() const override { return mCount; }
    void SetVSync(bool on) override;
    bool VSync() const override { return mVSync; }

private:
    bool Show(const FrameView& frame, const std::vector<PixelRect>* changed);
    void Shown();

    SdlWindow* mWindow;
    std::weak_ptr<void> mAlive;
    uint64_t mCount = 0;
    bool mVSync = false;
};

} // namespace platform::sdl
