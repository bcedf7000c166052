#pragma once
// The sound output through an SDL2 audio device: signed 16-bit stereo at 44100 Hz (SDL converts
// if the hardware wants another format), pulled from the callback on SDL's audio thread.
//
// Finding a sound driver (a sound server, then the sound cards, then the fallbacks) takes tens of
// milliseconds of processor time, a long wait when nothing answers, so Open only takes the
// callback: the device is opened on a thread of its own once something is to be played (Needed,
// or a wait for the opening), while the program goes on drawing. Until it is open, and when no
// output is found, nothing pulls. Pausing and locking are honoured either way.
#include "platform/AudioDevice.h"

#include <SDL.h>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace platform::sdl {

class SdlAudioDevice final : public AudioDevice {
public:
    ~SdlAudioDevice() override { Close(); }
    // True once the callback is taken; false only when no callback is given.
    bool Open(AudioCallback callback, std::string* error = nullptr) override;
    // Starts the opening, once.
    void Needed() override;
    void Close() override;
    bool IsOpen() const override { return mDevice.load() != 0; }
    void SetPaused(bool paused) override;
    bool IsPaused() const override;
    void Lock() override;
    void Unlock() override;
    uint64_t FramesPulled() const override { return mFramesPulled.load(); }

    // Starts the opening unless it has started, and waits until it has ended; true when the output
    // is open. What went wrong, if anything, is kept for `OpenError`.
    bool WaitUntilOpened();
    std::string OpenError() const;

private:
    static void SDLCALL Fill(void* self, Uint8* stream, int length);
    void OpenOnThread();

    // Guards the device's state against the opening thread. Lock takes it (and keeps it until
    // Unlock), so a device that comes up meanwhile cannot start pulling under a lock holder.
    mutable std::mutex mState;
    std::thread mOpener;
    // Open has taken a callback and no opening has started yet (Open, Needed and Close are called
    // from the same thread).
    bool mOpenPending = false;
    std::atomic<SDL_AudioDeviceID> mDevice{0};
    bool mSubsystemStarted = false;
    bool mPaused = false;
    std::string mOpenError;
    AudioCallback mCallback;
    std::atomic<uint64_t> mFramesPulled{0};
};

} // namespace platform::sdl
