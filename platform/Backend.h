#pragma once
// The back end in use: it makes the window, the frame presentation and the sound output, and
// tells the desktop's size. Headless unless the game's main installs the SDL back end.
#include "platform/AudioDevice.h"
#include "platform/Letterbox.h"
#include "platform/Presenter.h"
#include "platform/Window.h"

#include <memory>
#include <string>

namespace platform {

struct DesktopInfo {
    PixelRect bounds; // the whole desktop
    PixelRect workArea; // the part not taken by panels
    int bitsPerPixel = 32;
    int refreshRate = 60; // Hz; 0 when unknown
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    // A window with a client area of `width` x `height`, hidden until shown. Null (with `error`)
    // on failure.
    virtual std::unique_ptr<Window> CreateWindow(
        int width, int height, const std::wstring& title, std::string* error = nullptr)
        = 0;
    // The presentation for a window made by this back end.
    virtual std::unique_ptr<Presenter> CreatePresenter(Window& window, std::string* error = nullptr) = 0;
    // A sound output, not yet open.
    virtual std::unique_ptr<AudioDevice> CreateAudioDevice() = 0;
    virtual DesktopInfo Desktop() const = 0;
};

// The headless back end: HeadlessWindow, HeadlessPresenter, NullAudioDevice and a desktop of
// 1024 x 768 at 32 bits whose size tests may change.
class HeadlessBackend final : public Backend {
public:
    const char* Name() const override { return "headless"; }
    std::unique_ptr<Window> CreateWindow(
        int width, int height, const std::wstring& title, std::string* error = nullptr) override;
    std::unique_ptr<Presenter> CreatePresenter(Window& window, std::string* error = nullptr) override;
    std::unique_ptr<AudioDevice> CreateAudioDevice() override;
    DesktopInfo Desktop() const override { return mDesktop; }
    void SetDesktop(const DesktopInfo& desktop) { mDesktop = desktop; }

private:
    DesktopInfo mDesktop{{0, 0, 1024, 768}, {0, 0, 1024, 768}, 32, 60};
};

// The back end in use (the process-wide headless one until another is installed).
Backend& GetBackend();
HeadlessBackend& GetHeadlessBackend();
// Install `backend` (not owned); nullptr goes back to headless.
void SetBackend(Backend* backend);

} // namespace platform
