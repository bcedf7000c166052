// The DirectSound-shaped buffers: what they refuse, locks, duplicates, play state on the clock.
#include "platform/audio/DirectSound.h"

#include "tests/support/SoundFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace platform::ds {
namespace {

// Drives a DirectSound object and its buffers through their calls and compares result codes, lock
// pointers and play status with fixed expectations. The fixture creates the object at the priority
// level on a clock the tests move by hand, so playing time passes without waiting. Buffers come
// from the Create helper, or from a hand-written description where the description itself is under
// test. Injected faults sit outside the object and are cleared before and after each test.
const WindowHandle kWindow = reinterpret_cast<WindowHandle>(0x10);
constexpr uint32_t kControls = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

WaveFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits)
{
    // Bytes per frame: one 16-bit channel gives 1 * 16 / 8 = 2, so 22050 Hz makes 44100 bytes a
    // second. The product is an int, hence the cast.
    const auto align = static_cast<uint16_t>(channels * bits / 8);
    return WaveFormat{WAVE_FORMAT_PCM, channels, rate, align * rate, align, bits, 0};
}

class DirectSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before DirectSoundCreate, so that a fault left behind cannot hit the set-up calls
        // themselves.
        ClearFaults();
        ASSERT_EQ(DirectSoundCreate(nullptr, sound, nullptr), DS_OK);
        // ThePrimaryTakesItsFormatOnlyAtThePriorityLevel relies on this level for its first
        // SetFormat.
        ASSERT_EQ(sound->SetCooperativeLevel(kWindow, DSSCL_PRIORITY), DS_OK);
    }
    void TearDown() override { ClearFaults(); }

    Result Create(const WaveFormat& format, uint32_t bytes, std::unique_ptr<DirectSoundBuffer>& buffer,
        uint32_t flags = kControls)
    {
        // The first field is the description's own size: 20 is accepted here, while 24 is refused
        // in the test below. The description points at the caller's format, which must live until
        // the call returns.
        BufferDesc desc{20, flags, bytes, 0, &format};
        return sound->CreateSoundBuffer(desc, buffer);
    }

    // Declared before the sound, so it is destroyed after it.
    soundtest::ClockScope clock;
    std::unique_ptr<DirectSound> sound;
};

TEST_F(DirectSoundTest, BufferDescriptionsAreCheckedAsDirectSoundChecksThem)
{
    std::unique_ptr<DirectSoundBuffer> buffer;
    WaveFormat floating = Pcm(1, 44100, 32);
    // The other fields stay consistent with 32-bit mono, and the expected code is DSERR_BADFORMAT,
    // not the DSERR_INVALIDPARAM of the bad PCM rows.
    floating.formatTag = 3;
    // The rates 99 and 100001 lie one step outside the accepted range. Three bytes fail because a
    // 16-bit mono frame takes two, so the size is not a whole number of frames.
    const struct {
        WaveFormat format;
        uint32_t bytes;
        Result expected;
    } cases[] = {
        {Pcm(1, 22050, 16), 100, DS_OK},
        {Pcm(2, 44100, 8), 4, DS_OK},
        {Pcm(1, 22050, 24), 100, DSERR_INVALIDPARAM},
        {Pcm(3, 22050, 16), 100, DSERR_INVALIDPARAM},
        {Pcm(1, 99, 16), 100, DSERR_INVALIDPARAM},
        {Pcm(1, 100001, 16), 100, DSERR_INVALIDPARAM},
        {Pcm(1, 22050, 16), 3, DSERR_INVALIDPARAM},
        {floating, 100, DSERR_BADFORMAT},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Create(c.format, c.bytes, buffer), c.expected) << c.format.bitsPerSample << " " << c.bytes;
        // The same pointer serves all rows, so a refused call must also empty it: the third row
        // starts with the buffer made by the second.
        EXPECT_EQ(buffer != nullptr, c.expected == DS_OK);
    }
    const WaveFormat good = Pcm(1, 22050, 16);
    BufferDesc wrongSize{24, kControls, 100, 0, &good};
    EXPECT_EQ(sound->CreateSoundBuffer(wrongSize, buffer), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, ControlsRefuseValuesOutsideTheirRangesAndWhenNotAskedFor)
{
    std::unique_ptr<DirectSoundBuffer> buffer, plain;
    ASSERT_EQ(Create(Pcm(1, 22050, 16), 100, buffer), DS_OK);
    // Without the control flags this buffer must refuse even values that are in range.
    ASSERT_EQ(Create(Pcm(1, 22050, 16), 100, plain, DSBCAPS_STATIC), DS_OK);
    EXPECT_EQ(buffer->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetVolume(-10000), DS_OK);
    EXPECT_EQ(buffer->SetPan(10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetFrequency(99), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetFrequency(100001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetFrequency(100), DS_OK);
    uint32_t frequency = 0;
    // The rate was just set to 100, so reading 22050 back shows that the format's own rate was
    // restored.
    EXPECT_EQ(buffer->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
    buffer->GetFrequency(frequency);
    EXPECT_EQ(frequency, 22050u);
    EXPECT_EQ(plain->SetVolume(0), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetPan(0), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetFrequency(44100), DSERR_CONTROLUNAVAIL);
}

TEST_F(DirectSoundTest, ThePrimaryTakesItsFormatOnlyAtThePriorityLevel)
{
    std::unique_ptr<DirectSoundBuffer> primary;
    BufferDesc desc{20, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr};
    ASSERT_EQ(sound->CreateSoundBuffer(desc, primary), DS_OK);
    EXPECT_EQ(primary->SetFormat(Pcm(2, 44100, 16)), DS_OK);
    ASSERT_EQ(sound->SetCooperativeLevel(kWindow, DSSCL_NORMAL), DS_OK);
    EXPECT_EQ(primary->SetFormat(Pcm(2, 44100, 16)), DSERR_PRIOLEVELNEEDED);
    // A primary buffer is described with zero bytes and no format; asking for a size is an error.
    desc.bufferBytes = 100;
    EXPECT_EQ(sound->CreateSoundBuffer(desc, primary), DSERR_INVALIDPARAM);
    EXPECT_EQ(sound->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, LocksWrapRoundAndUnlocksMustMatch)
{
    std::unique_ptr<DirectSoundBuffer> buffer;
    ASSERT_EQ(Create(Pcm(1, 22050, 16), 8, buffer), DS_OK);
    void *part1 = nullptr, *part2 = nullptr;
    uint32_t bytes1 = 0, bytes2 = 0;
    // Four bytes from offset 6 of an 8-byte buffer wrap: bytes 6 and 7 form the first part, bytes
    // 0 and 1 the second. The first pointer is therefore 6 above the second.
    ASSERT_EQ(buffer->Lock(6, 4, &part1, &bytes1, &part2, &bytes2, 0), DS_OK);
    EXPECT_EQ(bytes1, 2u);
    EXPECT_EQ(bytes2, 2u);
    EXPECT_EQ(static_cast<uint8_t*>(part1) - static_cast<uint8_t*>(part2), 6);
    // A mismatched unlock leaves the lock in place, which is why the correct one after it still
    // succeeds and a third finds nothing locked.
    EXPECT_EQ(buffer->Unlock(part1, bytes1 + 1, part2, bytes2), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Unlock(part1, bytes1, part2, bytes2), DS_OK);
    EXPECT_EQ(buffer->Unlock(part1, bytes1, part2, bytes2), DSERR_INVALIDCALL);
    // Offset 8 is already past the last byte, and 9 bytes are more than the buffer holds.
    EXPECT_EQ(buffer->Lock(8, 1, &part1, &bytes1, &part2, &bytes2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Lock(0, 9, &part1, &bytes1, &part2, &bytes2, 0), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, DuplicatesShareTheSamplesAndKeepThemAlive)
{
    std::unique_ptr<DirectSoundBuffer> original, copy;
    ASSERT_EQ(Create(Pcm(1, 44100, 16), 4, original), DS_OK);
    void* data = nullptr;
    uint32_t bytes = 0;
    ASSERT_EQ(original->Lock(0, 4, &data, &bytes, nullptr, nullptr, 0), DS_OK);
    std::memcpy(data, "\x01\x02\x03\x04", 4);
    original->Unlock(data, bytes, nullptr, 0);
    ASSERT_EQ(sound->DuplicateSoundBuffer(*original, copy), DS_OK);
    // The copy has to keep the shared samples alive once the buffer that made them is gone.
    original.reset();
    ASSERT_EQ(copy->Lock(0, 4, &data, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(std::memcmp(data, "\x01\x02\x03\x04", 4), 0);
    copy->Unlock(data, bytes, nullptr, 0);
}

TEST_F(DirectSoundTest, PlayingFollowsTheClockAndLoopingGoesOn)
{
    std::unique_ptr<DirectSoundBuffer> once, looped;
    // 4410 frames of 2 bytes each at 44100 Hz.
    ASSERT_EQ(Create(Pcm(1, 44100, 16), 4410 * 2, once), DS_OK); // 100 ms
    ASSERT_EQ(Create(Pcm(1, 44100, 16), 4410 * 2, looped), DS_OK);
    ASSERT_EQ(once->Play(0, 0, 0), DS_OK);
    ASSERT_EQ(looped->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    uint32_t status = 0;
    // 50 ms is 2205 frames, so the play position is byte 4410.
    clock.Clock().AdvanceMilliseconds(50);
    once->GetStatus(status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING);
    uint32_t play = 0;
    once->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 4410u); // half way, in bytes
    // 110 ms in all, past the end of both buffers; the looped one must still report playing.
    clock.Clock().AdvanceMilliseconds(60);
    once->GetStatus(status);
    EXPECT_EQ(status, 0u);
    looped->GetStatus(status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_EQ(looped->Stop(), DS_OK);
    looped->GetStatus(status);
    EXPECT_EQ(status, 0u);
}

TEST_F(DirectSoundTest, InjectedFaultsHitTheNthCall)
{
    std::unique_ptr<DirectSoundBuffer> original, copy;
    ASSERT_EQ(Create(Pcm(1, 44100, 16), 4, original), DS_OK);
    // Counted from here, the second call fails and the third works again, so a fault fires once.
    InjectFault("DuplicateSoundBuffer", 2, DSERR_ALLOCATED);
    EXPECT_EQ(sound->DuplicateSoundBuffer(*original, copy), DS_OK);
    EXPECT_EQ(sound->DuplicateSoundBuffer(*original, copy), DSERR_ALLOCATED);
    // The first call had filled the pointer; the failing one must clear it.
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(sound->DuplicateSoundBuffer(*original, copy), DS_OK);
    // The failed call is counted too.
    EXPECT_EQ(CallCount("DuplicateSoundBuffer"), 3);
}

} // namespace
} // namespace platform::ds
