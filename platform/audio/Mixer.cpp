/*
 * Sums the playing inputs into a 32-bit scratch block, then scales and clamps it to 16-bit stereo.
 * The device's callback, handed over in the constructor, runs Render, and Pump gives the device
 * its chance to pull. Changes to the inputs and the tap take the same recursive lock as Render, so
 * another thread's change falls between blocks.
 */
#include "platform/audio/Mixer.h"

#include "platform/Backend.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace platform::audio {

Mixer::Mixer(std::unique_ptr<AudioDevice> device) : mDevice(std::move(device))
{
    if (mDevice != nullptr) {
        // Without an output (no sound card) the mixer still keeps its state; nothing pulls.
        if (!mDevice->Open([this](int16_t* out, size_t frames) { Render(out, frames); }))
            mDevice.reset();
    }
}

Mixer::~Mixer()
{
    if (mDevice != nullptr)
        mDevice->Close();
}

void Mixer::Add(const std::shared_ptr<MixerInput>& input)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    if (!Contains(input.get()))
        mInputs.push_back(input);
    if (mDevice != nullptr)
        mDevice->Needed();
}

void Mixer::Remove(const MixerInput* input)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    std::erase_if(mInputs, [input](const auto& each) { return each.get() == input; });
}

bool Mixer::Contains(const MixerInput* input) const
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    return std::any_of(mInputs.begin(), mInputs.end(), [input](const auto& each) { return each.get() == input; });
}

namespace {
// Atomic because it is set and read without the mixer's lock.
std::atomic<uint32_t> gOutputGain{kFullGain};
} // namespace

void SetOutputGain(uint32_t steps) { gOutputGain = std::min(steps, kFullGain); }
uint32_t OutputGain() { return gOutputGain; }

void Mixer::Render(int16_t* out, size_t frames)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    mScratch.assign(frames * 2, 0);
    // An input may finish (and be dropped) during its own mix; keep it alive through the call.
    for (size_t i = 0; i < mInputs.size();) {
        const std::shared_ptr<MixerInput> input = mInputs[i];
        // Erasing moves the next input to index i, so i advances only when the input stays.
        if (input->MixInto(mScratch.data(), frames))
            ++i;
        else
            mInputs.erase(mInputs.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Read once, so one gain holds for the whole block. 64 bits are needed: a sum of 40000 times
    // 65535 passes the 32-bit range. Clamping comes after the gain, so 60000 at gain 32767 gives
    // 29999, unclipped.
    const int64_t gain = gOutputGain;
    for (size_t i = 0; i < frames * 2; ++i) {
        const int64_t value = mScratch[i] * gain / static_cast<int64_t>(kFullGain);
        out[i] = static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767));
    }
    if (mTap)
        mTap(out, frames);
}

void Mixer::Pump()
{
    if (mDevice != nullptr)
        mDevice->Pump();
}

void Mixer::SetTap(std::function<void(const int16_t*, size_t)> tap)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    mTap = std::move(tap);
}

std::shared_ptr<Mixer> AcquireMixer()
{
    static std::mutex lock;
    // Weak, so this cache does not keep the mixer open; after the last user lets go, the next call
    // makes a new one.
    static std::weak_ptr<Mixer> shared;
    std::lock_guard<std::mutex> hold(lock);
    std::shared_ptr<Mixer> mixer = shared.lock();
    if (mixer == nullptr) {
        mixer = std::make_shared<Mixer>(GetBackend().CreateAudioDevice());
        shared = mixer;
    }
    return mixer;
}

} // namespace platform::audio
