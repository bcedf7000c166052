/*
 * Turns elapsed clock time into a frame count and pulls that many frames from the mixer callback,
 * discarding the samples. Opening and resuming reset the time base; each pump then pulls the gap
 * between the frames due since that base and those already pulled. Opening, closing, pausing and
 * pumping take one recursive mutex, so a callback can call them from inside a pump on the same
 * thread.
 */
#include "platform/NullAudioDevice.h"

#include "platform/Clock.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

constexpr size_t kChunkFrames = 1024;

} // namespace

bool NullAudioDevice::Open(AudioCallback callback, std::string* error)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    if (!callback) {
        if (error)
            *error = "audio output: no mixer callback given";
        return false;
    }
    mCallback = std::move(callback);
    mOpen = true;
    mPaused = false;
    mFramesPulled = 0;
    Restart();
    return true;
}

void NullAudioDevice::Close()
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    mOpen = false;
    mCallback = nullptr;
}

// Callers hold the lock. Without a new base on resume, the time spent paused would count as frames
// due.
void NullAudioDevice::Restart()
{
    mStartCounter = GetClock().PerformanceCounter();
    mFramesSinceStart = 0;
}

void NullAudioDevice::SetPaused(bool paused)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    if (paused == mPaused)
        return;
    if (paused)
        Pump(); // what played before the pause is still pulled
    mPaused = paused;
    if (!paused)
        Restart();
}

uint64_t NullAudioDevice::FramesDue() const
{
    Clock& clock = GetClock();
    const int64_t frequency = clock.PerformanceFrequency();
    const int64_t elapsed = clock.PerformanceCounter() - mStartCounter;
    if (elapsed <= 0 || frequency <= 0)
        return 0;
    // Split the product so that long runs on a nanosecond counter cannot overflow.
    const uint64_t whole = static_cast<uint64_t>(elapsed / frequency) * kAudioSampleRate;
    // With 2500 ticks elapsed at 1000 a second, whole covers 2 seconds and part adds 500 * rate /
    // 1000 frames, rounded down.
    const uint64_t part = static_cast<uint64_t>((elapsed % frequency) * kAudioSampleRate / frequency);
    return whole + part;
}

void NullAudioDevice::Pump()
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    if (!mOpen || mPaused)
        return;
    const uint64_t due = FramesDue();
    const AudioCallback callback = mCallback; // the callback may close the device
    while (mFramesSinceStart < due) {
        // Large gaps are pulled in pieces: 2500 frames due become calls of 1024, 1024 and 452.
        const size_t frames = static_cast<size_t>(std::min<uint64_t>(due - mFramesSinceStart, kChunkFrames));
        mScratch.assign(frames * kAudioChannels, 0);
        callback(mScratch.data(), frames);
        mFramesSinceStart += frames;
        mFramesPulled += frames;
        // A callback that left the device closed or paused is not called again by this pump.
        if (!mOpen || mPaused)
            break;
    }
}

} // namespace platform
