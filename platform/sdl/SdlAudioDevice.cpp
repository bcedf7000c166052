/*
 * Plays what the mixer callback produces, opening the SDL device late and on a separate thread.
 * Open stores the callback, Needed starts the thread, and once the device runs SDL's audio thread
 * calls Fill, which runs the callback. The calling thread and the opening thread share the
 * device's state under mState. Close goes in a fixed order: join the opening, close the device,
 * then drop the callback, which Fill reads without taking mState.
 */
#include "platform/sdl/SdlAudioDevice.h"

#include "platform/DebugOutput.h"

#include <cstring>
#include <utility>

namespace platform::sdl {

bool SdlAudioDevice::Open(AudioCallback callback, std::string* error)
{
    Close();
    if (!callback) {
        if (error)
            *error = "audio output: no mixer callback given";
        return false;
    }
    {
        std::lock_guard<std::mutex> hold(mState);
        mCallback = std::move(callback);
        mPaused = false;
        mOpenError.clear();
    }
    mOpenPending = true;
    return true;
}

void SdlAudioDevice::Needed()
{
    if (!mOpenPending)
        return;
    mOpenPending = false;
    // Assigning to a std::thread that is still joinable would end the program. It is not joinable
    // here, as only Open sets mOpenPending, after its Close has joined the earlier thread.
    mOpener = std::thread([this] { OpenOnThread(); });
}

void SdlAudioDevice::OpenOnThread()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        const std::string error = std::string("audio output: ") + SDL_GetError();
        std::lock_guard<std::mutex> hold(mState);
        mOpenError = error;
        DebugOutput(error + "\n");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = kAudioChannels;
    // In sample frames: about 23 ms of sound at 44100 Hz.
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // A device opens paused; it starts below unless it was paused meanwhile.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    std::lock_guard<std::mutex> hold(mState);
    // Set even when no device opened, because the successful SDL_InitSubSystem has to be balanced
    // in Close.
    mSubsystemStarted = true;
    if (device == 0) {
        mOpenError = std::string("audio output: ") + SDL_GetError();
        DebugOutput(mOpenError + "\n");
        return;
    }
    mDevice = device;
    if (!mPaused)
        SDL_PauseAudioDevice(device, 0);
}

bool SdlAudioDevice::WaitUntilOpened()
{
    Needed();
    if (mOpener.joinable())
        mOpener.join();
    return IsOpen();
}

std::string SdlAudioDevice::OpenError() const
{
    std::lock_guard<std::mutex> hold(mState);
    return mOpenError;
}

void SdlAudioDevice::Close()
{
    // A device never needed is never opened.
    mOpenPending = false;
    WaitUntilOpened();
    const SDL_AudioDeviceID device = mDevice.exchange(0);
    if (device != 0)
        SDL_CloseAudioDevice(device); // waits for a running callback
    std::lock_guard<std::mutex> hold(mState);
    mCallback = nullptr;
    if (mSubsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mSubsystemStarted = false;
    }
}

void SdlAudioDevice::SetPaused(bool paused)
{
    std::lock_guard<std::mutex> hold(mState);
    mPaused = paused;
    if (const SDL_AudioDeviceID device = mDevice.load(); device != 0)
        SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

bool SdlAudioDevice::IsPaused() const
{
    std::lock_guard<std::mutex> hold(mState);
    return mPaused;
}

// Takes mState first, then the device's lock; Unlock releases them in reverse. The opening thread
// sets mDevice under mState, so it cannot appear between the two calls. mState is not recursive:
// the holder must not call SetPaused, IsPaused or OpenError before Unlock.
void SdlAudioDevice::Lock()
{
    mState.lock();
    if (const SDL_AudioDeviceID device = mDevice.load(); device != 0)
        SDL_LockAudioDevice(device);
}

void SdlAudioDevice::Unlock()
{
    if (const SDL_AudioDeviceID device = mDevice.load(); device != 0)
        SDL_UnlockAudioDevice(device);
    mState.unlock();
}

void SDLCALL SdlAudioDevice::Fill(void* self, Uint8* stream, int length)
{
    auto* device = static_cast<SdlAudioDevice*>(self);
    std::memset(stream, 0, static_cast<size_t>(length));
    // The length is in bytes: 4096 bytes of 16-bit stereo are 1024 frames.
    const size_t frames = static_cast<size_t>(length) / (sizeof(int16_t) * kAudioChannels);
    // The callback is set before the opening starts and cleared only after the device closed.
    if (frames == 0 || !device->mCallback)
        return;
    device->mCallback(reinterpret_cast<int16_t*>(stream), frames);
    device->mFramesPulled += frames;
}

} // namespace platform::sdl
