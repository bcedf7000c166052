#pragma once
// The SDL2 back end of the game: a real window, input, frame presentation, sound output,
// message boxes and the desktop's clipboard. The game's main installs it; tests and tools stay headless.
#include "platform/Backend.h"

#include <memory>
#include <string>

namespace platform::sdl {

class SdlBackend final : public Backend {
public:
    const char* Name() const override { return "sdl"; }
    std::unique_ptr<Window> CreateWindow(
        int width, int height, const std::wstring& title, std::string* error = nullptr) override;
    // `window` must be an SDL window.
    std::unique_ptr<Presenter> CreatePresenter(Window& window, std::string* error = nullptr) override;
    // An SDL device; when Open fails (no sound hardware) callers may use a NullAudioDevice.
    std::unique_ptr<AudioDevice> CreateAudioDevice() override;
    DesktopInfo Desktop() const override;
};

// Starts SDL's video and event parts and makes the SDL back end, message boxes and clipboard
// the ones in use. False (with `error`, e.g. when there is no display) when SDL cannot start.
bool InstallSdlBackend(std::string* error = nullptr);
// Goes back to headless and shuts SDL down. Windows of the back end must be gone by then.
void UninstallSdlBackend();

} // namespace platform::sdl
