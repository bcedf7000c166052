#include "platform/sdl/SdlAudioDevice.h"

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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error)
            *error = std::string("audio output: ") + SDL_GetError();
        return false;
    }
    mSubsystemStarted = true;
    mCallback = std::move(callback);
    SDL_AudioSpec want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = kAudioChannels;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (mDevice == 0) {
        if (error)
            *error = std::string("audio output: ") + SDL_GetError();
        Close();
        return false;
    }
    mPaused = false;
    SDL_PauseAudioDevice(mDevice, 0);
    return true;
}

void SdlAudioDevice::Close()
{
    if (mDevice != 0) {
        SDL_CloseAudioDevice(mDevice); // waits for a running callback
        mDevice = 0;
    }
    mCallback = nullptr;
    if (mSubsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mSubsystemStarted = false;
    }
}

void SdlAudioDevice::SetPaused(bool paused)
{
    mPaused = paused;
    if (mDevice != 0)
        SDL_PauseAudioDevice(mDevice, paused ? 1 : 0);
}

void SdlAudioDevice::Lock()
{
    if (mDevice != 0)
        SDL_LockAudioDevice(mDevice);
}

void SdlAudioDevice::Unlock()
{
    if (mDevice != 0)
        SDL_UnlockAudioDevice(mDevice);
}

void SDLCALL SdlAudioDevice::Fill(void* self, Uint8* stream, int length)
{
    auto* device = static_cast<SdlAudioDevice*>(self);
    std::memset(stream, 0, static_cast<size_t>(length));
    const size_t frames = static_cast<size_t>(length) / (sizeof(int16_t) * kAudioChannels);
    if (frames == 0 || !device->mCallback)
        return;
    device->mCallback(reinterpret_cast<int16_t*>(stream), frames);
    device->mFramesPulled += frames;
}

} // namespace platform::sdl
