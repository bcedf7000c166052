/*
 * Plays a decoder into the stereo mix by stepping a 32.32 position through a block of decoded
 * frames and blending each frame with the one after it. MixInto asks Refill for more when the
 * position reaches the last decoded frame. Refill carries the unread frames to the front of the
 * block and widens mono to stereo, so the mixing loop sees one layout. Both seeks drop the block
 * before they move the decoder.
 */
#include "platform/audio/MusicChannel.h"

#include "platform/AudioDevice.h"

#include <algorithm>
#include <cstring>

namespace platform::audio {
namespace {
constexpr size_t kBlockFrames = 2048;
} // namespace

// At an output rate of 44100, a 22050 Hz decoder gives a step of 0x80000000, half a source frame
// per output frame.
MusicChannel::MusicChannel(std::unique_ptr<Decoder> decoder)
    : mDecoder(std::move(decoder)), mChannels(mDecoder->Channels()),
      mStep((static_cast<uint64_t>(mDecoder->Rate()) << 32) / kAudioSampleRate)
{
    mBlock.resize((kBlockFrames + 1) * 2);
}

void MusicChannel::SetLooping(bool looping)
{
    mLooping = looping;
    mDecoder->SetRepeat(looping);
}

// Leaves mPlaying alone: a channel that has ended stays silent after a seek until
// SetPlaying(true).
void MusicChannel::Reset()
{
    mPosition = 0;
    mFrames = 0;
    mSourceDone = false;
    mEnded = false;
}

bool MusicChannel::Seek(uint64_t frame)
{
    Reset();
    return mDecoder->Seek(frame);
}

bool MusicChannel::SeekOrder(int order)
{
    Reset();
    return mDecoder->SeekOrder(order);
}

// Keeps the frames from the current one on and decodes more after them. False when nothing
// more comes.
bool MusicChannel::Refill()
{
    // With 2048 frames and the position in frame 2047, one frame moves to index 0, ready to blend
    // with the first new one.
    const size_t keep = static_cast<size_t>(mPosition >> 32);
    const size_t left = mFrames > keep ? mFrames - keep : 0;
    std::memmove(mBlock.data(), mBlock.data() + keep * 2, left * 2 * sizeof(int16_t));
    mPosition &= 0xFFFFFFFFull;
    mFrames = left;
    if (mSourceDone)
        return false;
    std::vector<int16_t> decoded(kBlockFrames * static_cast<size_t>(mChannels));
    size_t got = mDecoder->Read(decoded.data(), kBlockFrames - mFrames);
    // Only one rewind is tried, so an empty looping stream ends here instead of spinning.
    if (got == 0 && mLooping && mDecoder->Seek(0))
        got = mDecoder->Read(decoded.data(), kBlockFrames - mFrames);
    if (got == 0) {
        mSourceDone = true;
        return false;
    }
    for (size_t i = 0; i < got; ++i) {
        const int16_t leftSample = decoded[i * static_cast<size_t>(mChannels)];
        const int16_t rightSample = mChannels == 2 ? decoded[i * 2 + 1] : leftSample;
        mBlock[(mFrames + i) * 2] = leftSample;
        mBlock[(mFrames + i) * 2 + 1] = rightSample;
    }
    mFrames += got;
    return true;
}

bool MusicChannel::MixInto(int32_t* mix, size_t frames)
{
    if (!mPlaying)
        return false;
    // Returns true with the position unmoved, so play resumes at the same frame.
    if (mPaused)
        return true;
    const int64_t gain = mGain;
    for (size_t i = 0; i < frames; ++i) {
        size_t at = static_cast<size_t>(mPosition >> 32);
        while (at + 1 >= mFrames && !mSourceDone) {
            Refill();
            at = static_cast<size_t>(mPosition >> 32);
        }
        if (at >= mFrames) {
            mPlaying = false;
            mEnded = true;
            return false;
        }
        // The very last frame has no successor and is blended with itself.
        const size_t next = at + 1 < mFrames ? at + 1 : at;
        const int32_t fraction = static_cast<int32_t>((mPosition >> 17) & 0x7FFF);
        for (int channel = 0; channel < 2; ++channel) {
            const int32_t s0 = mBlock[at * 2 + static_cast<size_t>(channel)];
            const int32_t s1 = mBlock[next * 2 + static_cast<size_t>(channel)];
            const int32_t s = s0 + (((s1 - s0) * fraction) >> 15);
            mix[i * 2 + static_cast<size_t>(channel)] += static_cast<int32_t>((s * gain) >> 16);
        }
        mPosition += mStep;
    }
    return true;
}

} // namespace platform::audio
