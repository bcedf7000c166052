// The mixer sums its inputs with the output gain; voices resample, loop and pan.
#include "platform/audio/Mixer.h"

#include "platform/audio/Voice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::audio {
namespace {

// Renders voices built from a few hand-written samples and compares the mixed output with exact
// values. Block16 packs samples into the little-endian bytes a voice reads, and Render pulls
// interleaved stereo frames straight from a mixer that has no device. A counting device stands in
// where the calls from mixer to device are the subject. The output gain is shared outside the
// mixer, so the fixture restores it after each test.
SampleBlock Block16(std::initializer_list<int16_t> samples)
{
    auto block = std::make_shared<std::vector<uint8_t>>();
    for (int16_t s : samples) {
        // Low byte first: -1000 is 0xFC18 and is stored as 0x18, 0xFC. Going through uint16_t
        // keeps the shift free of the sign.
        block->push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) & 0xFF));
        block->push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
    return block;
}

std::vector<int16_t> Render(Mixer& mixer, size_t frames)
{
    // Two values a frame, left then right.
    std::vector<int16_t> out(frames * 2);
    mixer.Render(out.data(), frames);
    return out;
}

class MixerTest : public ::testing::Test {
protected:
    void TearDown() override { SetOutputGain(kFullGain); }
    Mixer mixer{nullptr};
};

TEST_F(MixerTest, VoicesAreSummedClampedAndScaledByTheOutputGain)
{
    auto a = std::make_shared<Voice>(Block16({20000, 20000, 20000}), PcmFormat{1, 16, 44100});
    auto b = std::make_shared<Voice>(Block16({20000, -1000, 100}), PcmFormat{1, 16, 44100});
    a->SetPlaying(true);
    b->SetPlaying(true);
    b->SetGains(Voice::kUnity, 0); // right channel silent
    mixer.Add(a);
    mixer.Add(b);
    std::vector<int16_t> taps;
    mixer.SetTap([&](const int16_t* out, size_t frames) { taps.assign(out, out + frames * 2); });
    const std::vector<int16_t> out = Render(mixer, 4);
    // Left is 20000 + 20000 clamped to 32767, then 20000 - 1000, then 20000 + 100. Right carries
    // the first voice alone, and the fourth frame is silent because both voices have three frames.
    EXPECT_EQ(out, (std::vector<int16_t>{32767, 20000, 19000, 20000, 20100, 20000, 0, 0}));
    EXPECT_EQ(taps, out);
    EXPECT_FALSE(mixer.Contains(a.get())); // both ran out and were dropped

    // 32767 is just under half gain, so 20000 comes out slightly below 10000 and is cut to 9999.
    // The voice had run out, so it must be rewound, started and added again.
    SetOutputGain(65535 / 2);
    a->SetPositionFrames(0);
    a->SetPlaying(true);
    mixer.Add(a);
    EXPECT_EQ(Render(mixer, 1)[0], 9999);
}

TEST_F(MixerTest, AVoiceAtHalfTheRateInterpolatesAndLoopsItsRange)
{
    auto voice = std::make_shared<Voice>(Block16({0, 1000, 2000, 3000}), PcmFormat{1, 16, 22050});
    voice->SetPlaying(true);
    voice->SetLoop(true);
    // The end is exclusive: frames 2 and 3 repeat. At half the output rate each output frame moves
    // half a source frame, so position 3.5 blends 3000 with 2000 into 2500.
    voice->SetLoopRange(2, 4);
    mixer.Add(voice);
    std::vector<int16_t> left;
    const std::vector<int16_t> out = Render(mixer, 10);
    for (size_t i = 0; i < out.size(); i += 2)
        left.push_back(out[i]);
    // 0, 500, 1000, ... then between the loop's last frame and its first again.
    EXPECT_EQ(left, (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2500, 3000, 2500, 2000, 2500}));
    EXPECT_TRUE(voice->Playing());
}

TEST_F(MixerTest, EightBitStereoSamplesAreCentredOn128)
{
    auto block = std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{0x80, 0xFF, 0x00, 0x80});
    auto voice = std::make_shared<Voice>(block, PcmFormat{2, 8, 44100});
    voice->SetPlaying(true);
    mixer.Add(voice);
    // Each byte has 128 taken off and is moved up 8 bits, so 0xFF gives 32512 and 0x00 gives
    // -32768.
    EXPECT_EQ(Render(mixer, 2), (std::vector<int16_t>{0, 127 << 8, -128 << 8, 0}));
}

// A device that counts what the mixer asks of it.
class CountingDevice final : public AudioDevice {
public:
    // The mixer owns the device, so the counts live with the test and are held by reference.
    CountingDevice(int& opened, int& needed) : mOpened(opened), mNeeded(needed) { }
    // Counts the call and reports success, as the count is then above zero.
    bool Open(AudioCallback, std::string*) override { return ++mOpened > 0; }
    void Close() override { }
    bool IsOpen() const override { return mOpened > 0; }
    void SetPaused(bool) override { }
    bool IsPaused() const override { return false; }
    void Lock() override { }
    void Unlock() override { }
    void Needed() override { ++mNeeded; }
    uint64_t FramesPulled() const override { return 0; }

private:
    int& mOpened;
    int& mNeeded;
};

TEST(MixerDeviceTest, TheDeviceIsOpenedWithTheMixerAndNeededFromItsFirstInputOn)
{
    int opened = 0, needed = 0;
    Mixer mixer(std::make_unique<CountingDevice>(opened, needed));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(needed, 0) << "nothing to play yet";
    auto voice = std::make_shared<Voice>(Block16({1, 2}), PcmFormat{1, 16, 44100});
    mixer.Add(voice);
    // At least one call is required; the exact number is left open.
    EXPECT_GE(needed, 1);
}

} // namespace
} // namespace platform::audio
