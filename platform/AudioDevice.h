#pragma once
// The sound output: a device that pulls signed 16-bit stereo samples at 44100 Hz from the
// program's mixer through a callback. The SDL device calls it on its own audio thread; the
// headless null device calls it from Pump, as many frames as the clock has moved.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

constexpr int kAudioSampleRate = 44100;
constexpr int kAudioChannels = 2;

// Fills `frames` frames: 2 x `frames` interleaved samples, left first.
using AudioCallback = std::function<void(int16_t* samples, size_t frames)>;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Opens the device and starts pulling. False (with `error`) when no output is available.
    virtual bool Open(AudioCallback callback, std::string* error = nullptr) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // A paused device pulls nothing; resuming does not make up for the paused time.
    virtual void SetPaused(bool paused) = 0;
    virtual bool IsPaused() const = 0;
    // While locked the callback does not run (for changing what it reads).
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // Headless: pull what the clock says has been played since the last pump. A real device pulls
    // on its own, and does nothing here.
    virtual void Pump() { }
    // There is something to play. A device that puts its opening off until then (finding a sound
    // driver costs processor time the first frame should not wait for) opens now.
    virtual void Needed() { }
    // Frames pulled from the callback so far.
    virtual uint64_t FramesPulled() const = 0;
};

// Holds a device's lock for a scope.
class AudioLock {
public:
    explicit AudioLock(AudioDevice& device) : mDevice(device) { mDevice.Lock(); }
    ~AudioLock() { mDevice.Unlock(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

private:
    AudioDevice& mDevice;
};

} // namespace platform
