#pragma once
// The headless sound output: no sound card; each Pump pulls from the callback as many frames
// as have been "played" by the clock (platform::GetClock()) since the device opened or resumed,
// and throws the samples away. With a manual clock the mixer runs exactly as time is advanced.
#include "platform/AudioDevice.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace platform {

class NullAudioDevice final : public AudioDevice {
public:
    ~NullAudioDevice() override { Close(); }
    bool Open(AudioCallback callback, std::string* error = nullptr) override;
    void Close() override;
    bool IsOpen() const override { return mOpen; }
    void SetPaused(bool paused) override;
    bool IsPaused() const override { return mPaused; }
    void Lock() override { mLock.lock(); }
    void Unlock() override { mLock.unlock(); }
    void Pump() override;
    uint64_t FramesPulled() const override { return mFramesPulled; }

private:
    void Restart();
    uint64_t FramesDue() const;

    std::recursive_mutex mLock;
    AudioCallback mCallback;
    bool mOpen = false;
    bool mPaused = false;
    int64_t mStartCounter = 0; // clock counter when pulling (re)started
    uint64_t mFramesSinceStart = 0;
    std::atomic<uint64_t> mFramesPulled{0};
    std::vector<int16_t> mScratch;
};

} // namespace platform
