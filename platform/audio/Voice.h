#pragma once
// A voice plays PCM samples held in memory (8-bit unsigned or 16-bit signed, mono or stereo) at
// any rate, resampled linearly to the mixer's 44100 Hz, with a left and a right gain. Several
// voices may share one sample block; the block lives as long as any of them.
#include "platform/audio/Mixer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::audio {

struct PcmFormat {
    int channels = 1; // 1 or 2
    int bitsPerSample = 16; // 8 (unsigned) or 16 (signed)
    uint32_t sampleRate = 22050;
    int BlockAlign() const { return channels * bitsPerSample / 8; }
};

using SampleBlock = std::shared_ptr<std::vector<uint8_t>>;

class Voice final : public MixerInput {
public:
    // A gain of 65536 is unity.
    static constexpr int32_t kUnity = 65536;

    Voice(SampleBlock samples, const PcmFormat& format);

    bool MixInto(int32_t* mix, size_t frames) override;

    // All of these are called with the mixer's lock held.
    const PcmFormat& Format() const { return mFormat; }
    const SampleBlock& Samples() const { return mSamples; }
    size_t FrameCount() const { return mSamples->size() / static_cast<size_t>(mFormat.BlockAlign()); }
    void SetRate(uint32_t rate);
    uint32_t Rate() const { return mRate; }
    void SetGains(int32_t left, int32_t right)
    {
        mGainLeft = left;
        mGainRight = right;
    }
    int32_t GainLeft() const { return mGainLeft; }
    int32_t GainRight() const { return mGainRight; }
    // The frames [start, end) repeat while looping; by default the whole block.
    void SetLoop(bool looping) { mLooping = looping; }
    bool Looping() const { return mLooping; }
    void SetLoopRange(size_t start, size_t end);
    void SetPlaying(bool playing) { mPlaying = playing; }
    bool Playing() const { return mPlaying; }
    size_t PositionFrames() const { return static_cast<size_t>(mPosition >> 32); }
    void SetPositionFrames(size_t frame) { mPosition = static_cast<uint64_t>(frame) << 32; }

private:
    template <int Bits, int Channels>
    bool Mix(int32_t* mix, size_t frames);
    size_t LoopEnd() const;

    SampleBlock mSamples;
    PcmFormat mFormat;
    uint32_t mRate = 22050;
    uint64_t mStep = 0; // source frames per output frame, 32.32
    uint64_t mPosition = 0; // source frame, 32.32
    int32_t mGainLeft = kUnity;
    int32_t mGainRight = kUnity;
    bool mLooping = false;
    bool mPlaying = false;
    size_t mLoopStart = 0;
    size_t mLoopEnd = 0; // 0: the end of the block
};

} // namespace platform::audio
