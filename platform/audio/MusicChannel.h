#pragma once
// A music channel: a decoder played into the mixer, resampled to 44100 Hz, with a volume, a
// loop switch (a stream goes back to its start; a module repeats) and pause. Its state is read
// and changed with the mixer's lock held.
#include "platform/audio/Decoder.h"
#include "platform/audio/Mixer.h"

#include <memory>
#include <vector>

namespace platform::audio {

class MusicChannel final : public MixerInput {
public:
    explicit MusicChannel(std::unique_ptr<Decoder> decoder);

    bool MixInto(int32_t* mix, size_t frames) override;

    Decoder& Source() { return *mDecoder; }
    void SetLooping(bool looping);
    bool Looping() const { return mLooping; }
    // 16.16 gain.
    void SetGain(int32_t gain) { mGain = gain; }
    void SetPlaying(bool playing) { mPlaying = playing; }
    bool Playing() const { return mPlaying; }
    void SetPaused(bool paused) { mPaused = paused; }
    bool Paused() const { return mPaused; }
    bool Ended() const { return mEnded; }
    // Back to a frame of the decoded sound; a module's order with SeekOrder.
    bool Seek(uint64_t frame);
    bool SeekOrder(int order);

private:
    bool Refill();
    void Reset();

    std::unique_ptr<Decoder> mDecoder;
    int mChannels;
    uint64_t mStep;
    uint64_t mPosition = 0; // in mBlock, 32.32
    std::vector<int16_t> mBlock; // decoded frames, stereo
    size_t mFrames = 0; // frames in mBlock
    bool mSourceDone = false;
    bool mLooping = false;
    bool mPlaying = false;
    bool mPaused = false;
    bool mEnded = false;
    int32_t mGain = 65536;
};

} // namespace platform::audio
