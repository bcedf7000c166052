/*
 * Hands out the installed back end, or one process-wide headless one while the pointer is null;
 * the pointer is atomic but owns nothing, so an installed back end must outlive its use.
 */
#include "platform/Backend.h"

#include "platform/HeadlessPresenter.h"
#include "platform/HeadlessWindow.h"
#include "platform/NullAudioDevice.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<Backend*> gBackend{nullptr};

} // namespace

std::unique_ptr<Window> HeadlessBackend::CreateWindow(
    int width, int height, const std::wstring& title, std::string* error)
{
    // Refuses a width or height of 0 or less; on success `error` is left as it was.
    if (width <= 0 || height <= 0) {
        if (error)
            *error = "cannot create a window of " + std::to_string(width) + " x " + std::to_string(height);
        return nullptr;
    }
    return std::make_unique<HeadlessWindow>(width, height, title);
}

std::unique_ptr<Presenter> HeadlessBackend::CreatePresenter(Window&, std::string*)
{
    return std::make_unique<HeadlessPresenter>();
}

std::unique_ptr<AudioDevice> HeadlessBackend::CreateAudioDevice() { return std::make_unique<NullAudioDevice>(); }

HeadlessBackend& GetHeadlessBackend()
{
    // Built on the first call and shared, so a SetDesktop on it shows to later callers.
    static HeadlessBackend backend;
    return backend;
}

Backend& GetBackend()
{
    Backend* backend = gBackend.load();
    return backend ? *backend : GetHeadlessBackend();
}

void SetBackend(Backend* backend) { gBackend.store(backend); }

} // namespace platform
