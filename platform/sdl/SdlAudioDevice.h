#pragma once
// The sound output through an SDL2 audio device: signed 16-bit stereo at 44100 Hz (SDL converts
// if the hardware wants another format), pulled from the callback on SDL's audio thread.
#include "platform/AudioDevice.h"

#include <SDL.h>
#include <atomic>

namespace platform::sdl {

class SdlAudioDevice final : public AudioDevice {
public:
    ~SdlAudioDevice() override { Close(); }
    bool Open(AudioCallback callback, std::string* error = nullptr) override;
    void Close() override;
    bool IsOpen() const override { return mDevice != 0; }
    void SetPaused(bool paused) override;
    bool IsPaused() const override { return mPaused; }
    void Lock() override;
    void Unlock() override;
    uint64_t FramesPulled() const override { return mFramesPulled.load(); }

private:
    static void SDLCALL Fill(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID mDevice = 0;
    bool mSubsystemStarted = false;
    bool mPaused = false;
    AudioCallback mCallback;
    std::atomic<uint64_t> mFramesPulled{0};
};

} // namespace platform::sdl
