#pragma once
// The one mixer of the program: effect voices and music channels are summed into the back end's
// signed 16-bit stereo output at 44100 Hz, scaled by a master gain, in the audio callback.
// Headless, the null device pulls on the clock when the mixer is pumped, so playing state follows
// the (test) clock; a test may also tap every mixed block.
#include "platform/AudioDevice.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::audio {

// One input of the mixer. Called with the mixer's lock held.
class MixerInput {
public:
    virtual ~MixerInput() = default;
    // Adds `frames` stereo frames (left first, 16-bit scale) into `mix`. False when the input has
    // nothing more to play; the mixer then drops it until it is added again.
    virtual bool MixInto(int32_t* mix, size_t frames) = 0;
};

class Mixer {
public:
    // `device` may be null (nothing pulls; tests render by hand). The device is opened here, and
    // told it is needed when the first input comes.
    explicit Mixer(std::unique_ptr<AudioDevice> device);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Starts mixing `input` (once; adding it again while it plays does nothing).
    void Add(const std::shared_ptr<MixerInput>& input);
    void Remove(const MixerInput* input);
    bool Contains(const MixerInput* input) const;

    // The audio callback: `frames` frames of 2 interleaved samples.
    void Render(int16_t* out, size_t frames);
    // Pulls what the device owes by now (headless: as the clock moved; a real device: nothing).
    void Pump();
    // Every block rendered is handed here as well (tests listen to the output).
    void SetTap(std::function<void(const int16_t*, size_t)> tap);

    // Everything that changes what the callback reads holds this lock.
    std::recursive_mutex& Lock() const { return mLock; }
    bool HasOutput() const { return mDevice != nullptr && mDevice->IsOpen(); }

private:
    mutable std::recursive_mutex mLock;
    std::unique_ptr<AudioDevice> mDevice;
    std::vector<std::shared_ptr<MixerInput>> mInputs;
    std::vector<int32_t> mScratch;
    std::function<void(const int16_t*, size_t)> mTap;
};

// The output gain of every mix, in steps: 65535 is unity. It belongs to the process (as a
// system's wave-out volume would), so it holds before any mixer exists.
constexpr uint32_t kFullGain = 65535;
void SetOutputGain(uint32_t steps); // above 65535 counts as 65535
uint32_t OutputGain();

// The process-wide mixer, opened on the back end's audio device by its first user and closed
// when the last one lets go.
std::shared_ptr<Mixer> AcquireMixer();

} // namespace platform::audio
