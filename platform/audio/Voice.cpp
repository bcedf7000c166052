/*
 * Resamples a block of PCM into the stereo mix, with a gain for each side and an optional loop.
 * MixInto picks the Mix built for the sample format, so the inner loop has no format tests. Mix
 * advances a 32.32 position by mStep and works in runs: long ones where the next source frame is
 * known to exist, and single frames at the end of the sample or loop.
 */
#include "platform/audio/Voice.h"

#include "platform/AudioDevice.h"

#include <algorithm>
#include <utility>

namespace platform::audio {
namespace {

// Brings both widths to the signed 16-bit range. Unsigned 8-bit silence is 128: 0 becomes -32768
// and 255 becomes 32512. 16-bit samples are put together from bytes, low byte first, so the data
// needs no alignment.
template <int Bits>
inline int32_t SampleAt(const uint8_t* data, size_t index)
{
    if constexpr (Bits == 8) {
        return (static_cast<int32_t>(data[index]) - 128) << 8;
    } else {
        const auto* words = reinterpret_cast<const uint8_t*>(data) + index * 2;
        return static_cast<int16_t>(static_cast<uint16_t>(words[0] | (words[1] << 8)));
    }
}

} // namespace

// A null block becomes an empty one, so Mix can use mSamples without a test.
Voice::Voice(SampleBlock samples, const PcmFormat& format)
    : mSamples(samples ? std::move(samples) : std::make_shared<std::vector<uint8_t>>()), mFormat(format)
{
    SetRate(format.sampleRate);
}

// The position is kept, so a change during play alters only the speed and pitch from there on.
void Voice::SetRate(uint32_t rate)
{
    mRate = rate;
    mStep = (static_cast<uint64_t>(rate) << 32) / static_cast<uint64_t>(kAudioSampleRate);
}

// The end is clamped first, then the start to it. For 100 frames, (120, 150) becomes (100, 100),
// an empty loop that Mix plays as none. An end of 0 means the whole sample, see LoopEnd.
void Voice::SetLoopRange(size_t start, size_t end)
{
    const size_t count = FrameCount();
    mLoopEnd = std::min(end, count);
    mLoopStart = std::min(start, mLoopEnd);
}

size_t Voice::LoopEnd() const { return mLoopEnd != 0 ? mLoopEnd : FrameCount(); }

bool Voice::MixInto(int32_t* mix, size_t frames)
{
    if (!mPlaying)
        return false;
    // Widths other than 8 are read as 16 bits, and channel counts other than 2 as mono.
    if (mFormat.bitsPerSample == 8)
        return mFormat.channels == 2 ? Mix<8, 2>(mix, frames) : Mix<8, 1>(mix, frames);
    return mFormat.channels == 2 ? Mix<16, 2>(mix, frames) : Mix<16, 1>(mix, frames);
}

template <int Bits, int Channels>
bool Voice::Mix(int32_t* mix, size_t frames)
{
    const uint8_t* data = mSamples->data();
    const size_t count = FrameCount();
    const size_t end = mLooping ? LoopEnd() : count;
    if (count == 0 || end == 0) {
        mPlaying = false;
        return false;
    }
    const int64_t left = mGainLeft;
    const int64_t right = mGainRight;
    size_t done = 0;
    while (done < frames) {
        size_t index = static_cast<size_t>(mPosition >> 32);
        if (index >= end) {
            // An empty loop must stop here: its length of 0 would be the divisor below.
            if (!mLooping || mLoopStart >= end) {
                mPlaying = false;
                mPosition = static_cast<uint64_t>(count) << 32;
                return false;
            }
            // Carries the overshoot into the loop, fraction included. With a loop from 10 to 50,
            // position 95.5 is 45.5 past the end; modulo 40 that is 5.5, so play goes on at 15.5.
            const uint64_t length = static_cast<uint64_t>(end - mLoopStart) << 32;
            mPosition
                = (static_cast<uint64_t>(mLoopStart) << 32) + (mPosition - (static_cast<uint64_t>(end) << 32)) % length;
            index = static_cast<size_t>(mPosition >> 32);
        }
        // Frames whose next source frame is still inside [.., end): no checks inside the run.
        size_t run = frames - done;
        if (index + 1 < end) {
            const uint64_t limit = static_cast<uint64_t>(end - 1) << 32;
            // Rounds up the steps left before the last frame. With end 10, position 7.5 and a step
            // of 1.0, the distance to 9 is 1.5, giving 2 frames, at 7.5 and 8.5. A step of 0 never
            // gets there and must not divide.
            const uint64_t safe = mStep == 0 ? run : (limit - mPosition + mStep - 1) / mStep;
            run = static_cast<size_t>(std::min<uint64_t>(run, safe));
        } else {
            run = 1;
        }
        if (index + 1 < end && run > 0) {
            int32_t* out = mix + done * 2;
            uint64_t position = mPosition;
            for (size_t i = 0; i < run; ++i) {
                const size_t at = static_cast<size_t>(position >> 32);
                // 15 bits, not 16: the largest difference, 65535 times 32767, is 2147385345 and
                // still fits an int32_t.
                const int32_t fraction = static_cast<int32_t>((position >> 17) & 0x7FFF);
                if constexpr (Channels == 2) {
                    const int32_t l0 = SampleAt<Bits>(data, at * 2), l1 = SampleAt<Bits>(data, at * 2 + 2);
                    const int32_t r0 = SampleAt<Bits>(data, at * 2 + 1), r1 = SampleAt<Bits>(data, at * 2 + 3);
                    const int32_t l = l0 + (((l1 - l0) * fraction) >> 15);
                    const int32_t r = r0 + (((r1 - r0) * fraction) >> 15);
                    out[0] += static_cast<int32_t>((l * left) >> 16);
                    out[1] += static_cast<int32_t>((r * right) >> 16);
                } else {
                    const int32_t s0 = SampleAt<Bits>(data, at), s1 = SampleAt<Bits>(data, at + 1);
                    const int32_t s = s0 + (((s1 - s0) * fraction) >> 15);
                    out[0] += static_cast<int32_t>((s * left) >> 16);
                    out[1] += static_cast<int32_t>((s * right) >> 16);
                }
                out += 2;
                position += mStep;
            }
            mPosition = position;
            done += run;
            continue;
        }
        // The last source frame before the end: interpolate towards the loop start, or hold it.
        const size_t next = mLooping ? mLoopStart : index;
        const int32_t fraction = static_cast<int32_t>((mPosition >> 17) & 0x7FFF);
        for (int channel = 0; channel < 2; ++channel) {
            // Mono feeds its one sample to both sides, each with its own gain.
            const int source = Channels == 2 ? channel : 0;
            const int32_t s0 = SampleAt<Bits>(data, index * Channels + source);
            const int32_t s1 = SampleAt<Bits>(data, next * Channels + source);
            const int32_t s = s0 + (((s1 - s0) * fraction) >> 15);
            mix[done * 2 + channel] += static_cast<int32_t>((s * (channel == 0 ? left : right)) >> 16);
        }
        mPosition += mStep;
        ++done;
    }
    // A voice that used up its last frame in this call still returns true; the next call finds the
    // end.
    return true;
}

} // namespace platform::audio
