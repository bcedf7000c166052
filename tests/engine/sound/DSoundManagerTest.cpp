// The effect manager: slots, instances, volumes, pitch and collection of finished instances.
#include "engine/sound/DSoundManager.h"

#include "engine/sound/DSoundInstance.h"
#include "platform/DebugOutput.h"
#include "platform/audio/Mixer.h"
#include "tests/engine/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::DSoundInstance;
using Engine::DSoundManager;
using Engine::SoundInstance;
using namespace platform::ds;

// Checks how the effect manager turns slots into playable instances, by reading volume, frequency
// and counts back after the calls. A test loads a short sound into a slot, asks for an instance of
// that slot and plays or adjusts it. Time moves by advancing the manual clock, so collection
// happens at exact moments. The output gain and the debug sink outlive a manager and have to be
// put back.
class DSoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 100 ms of a tone at 22050 Hz, mono.
        sound.Scratch().Put("sounds/beep.wav", soundtest::MakeWav(1, 22050, 16, soundtest::TonePcm(2205, 1, 22050)));
    }
    void TearDown() override { platform::audio::SetOutputGain(platform::audio::kFullGain); }

    int32_t BufferVolume(SoundInstance* instance)
    {
        // Starts at 1, which no case expects, so a GetVolume call that wrote nothing would show up
        // as a mismatch.
        int32_t volume = 1;
        static_cast<DSoundInstance*>(instance)->Buffer()->GetVolume(volume);
        return volume;
    }

    soundtest::SoundScope sound;
    DSoundManager manager{soundtest::TestWindow(), false};
};

TEST_F(DSoundManagerTest, VolumeFormulaGivesHundredthsOfADecibel)
{
    // The curve is not a plain decibel conversion: half volume gives -605, where 20 x log10(0.5)
    // would give -602. Between 0.05 and 0.04 it drops from -1956 straight to -10000, the lowest
    // volume DirectSound knows.
    const struct {
        double volume;
        int32_t expected;
    } cases[] = {{1.0, 0}, {0.5, -605}, {0.05, -1956}, {0.04, -10000}, {0.0, -10000}};
    ASSERT_TRUE(manager.LoadSound(3, "sounds\\beep"));
    for (const auto& c : cases) {
        EXPECT_EQ(DSoundInstance::Attenuation(1.0, c.volume, 1.0), c.expected) << c.volume;
        SoundInstance* instance = manager.GetSoundInstance(3);
        ASSERT_NE(instance, nullptr);
        instance->SetVolume(c.volume);
        EXPECT_EQ(BufferVolume(instance), c.expected) << c.volume;
        instance->Release();
    }
    // The manager's volume and the sound's base volume multiply in.
    SoundInstance* instance = manager.GetSoundInstance(3);
    manager.SetVolume(0.5);
    EXPECT_EQ(BufferVolume(instance), -605);
    instance->SetBaseVolume(0.08); // 0.5 x 0.08 = 0.04: silent
    EXPECT_EQ(BufferVolume(instance), -10000);
}

TEST_F(DSoundManagerTest, PitchMovesBySemitonesWithinTheBufferRange)
{
    ASSERT_TRUE(manager.LoadSound(0, "sounds\\beep"));
    SoundInstance* instance = manager.GetSoundInstance(0);
    ASSERT_NE(instance, nullptr);
    uint32_t frequency = 0;
    // Each step counts from the sound's own 22050 Hz, not from the last result, so -12 after 12
    // gives about half of 22050. The ends are held: -100 semitones would be about 68 Hz and
    // becomes 100, 48 would be 352800 and becomes 100000.
    const struct {
        double semitones;
        uint32_t expected;
    } cases[] = {{12, 44100}, {-12, 11024}, {0, 22050}, {-100, 100}, {48, 100000}};
    for (const auto& c : cases) {
        instance->AdjustPitch(c.semitones);
        static_cast<DSoundInstance*>(instance)->Buffer()->GetFrequency(frequency);
        EXPECT_EQ(frequency, c.expected) << c.semitones;
    }
}

TEST_F(DSoundManagerTest, ThirtyTwoInstancesAtATimeAndFinishedOnesAreCollected)
{
    ASSERT_TRUE(manager.LoadSound(0, "sounds\\beep"));
    // Looped and without auto-release, so none of them finishes and frees its place; the next
    // request gets null.
    for (int i = 0; i < 32; ++i) {
        SoundInstance* instance = manager.GetSoundInstance(0);
        ASSERT_NE(instance, nullptr) << i;
        ASSERT_TRUE(instance->Play(true, false));
    }
    EXPECT_EQ(manager.GetSoundInstance(0), nullptr);
    manager.ReleaseChannels();
    EXPECT_EQ(manager.GetNumInstances(), 0);

    // An auto-release instance that has finished goes at the first collection over a second on.
    sound.Clock().AdvanceMilliseconds(2000);
    SoundInstance* once = manager.GetSoundInstance(0); // collects now, and starts the second
    ASSERT_TRUE(once->Play(false, true));
    SoundInstance* kept = manager.GetSoundInstance(0);
    kept->Play(true, false);
    sound.Clock().AdvanceMilliseconds(500); // `once` has finished
    EXPECT_FALSE(once->IsPlaying());
    // A released instance still counts until the next collection, hence three: once, kept and this
    // one.
    manager.GetSoundInstance(0)->Release();
    EXPECT_EQ(manager.GetNumInstances(), 3); // under a second since the last collection
    // 500 + 501 = 1001 ms since the last collection. The request collects first and then adds its
    // own instance.
    sound.Clock().AdvanceMilliseconds(501);
    EXPECT_NE(manager.GetSoundInstance(0), nullptr);
    EXPECT_EQ(manager.GetNumInstances(), 2); // `once` and the released one went, a new one came
    EXPECT_TRUE(kept->IsPlaying());
}

TEST_F(DSoundManagerTest, StopAllSoundsKeepsAutoReleaseSoStoppedInstancesAreCollected)
{
    ASSERT_TRUE(manager.LoadSound(0, "sounds\\beep"));
    sound.Clock().AdvanceMilliseconds(2000);
    // Looped, so it does not end by itself. If stopping cleared the auto-release mark, the
    // instance would stay and the count below would be 2.
    manager.GetSoundInstance(0)->Play(true, true);
    manager.StopAllSounds();
    sound.Clock().AdvanceMilliseconds(1001);
    manager.GetSoundInstance(0);
    EXPECT_EQ(manager.GetNumInstances(), 1);
}

TEST_F(DSoundManagerTest, SlotsByNameIdsOutOfRangeAndSilentManagers)
{
    // Names fill slots from 255 downwards, and a name already loaded returns its slot;
    // GetFreeSoundId looks from 0 upwards.
    EXPECT_EQ(manager.LoadSoundByName("sounds\\beep"), 255);
    EXPECT_EQ(manager.LoadSoundByName("sounds\\beep"), 255);
    EXPECT_EQ(manager.GetNumSounds(), 1);
    sound.Scratch().Put("sounds/boop.wav", soundtest::MakeWav(2, 44100, 8, std::string(400, '\x80')));
    EXPECT_EQ(manager.LoadSoundByName("sounds\\boop"), 254);
    EXPECT_EQ(manager.LoadSoundByName("sounds\\nothing"), -1);
    EXPECT_EQ(manager.GetFreeSoundId(), 0);

    // Valid ids are 0 to 255. Cut to one byte, -1 would land on the loaded slot 255 and 256 on
    // slot 0.
    for (int id : {-1, 256, -256}) {
        EXPECT_FALSE(manager.LoadSound(id, "sounds\\beep")) << id;
        EXPECT_FALSE(manager.SetBaseVolume(id, 0.5)) << id;
        EXPECT_FALSE(manager.SetBasePan(id, 10)) << id;
        EXPECT_EQ(manager.GetSoundInstance(id), nullptr) << id;
    }
    manager.ReleaseSound(255);
    EXPECT_EQ(manager.GetNumSounds(), 1);

    // Without a window the manager still answers: loading reports success but stores nothing, and
    // the instance is not null but refuses to play, so callers need no special path.
    DSoundManager silent(nullptr, false);
    EXPECT_FALSE(silent.Initialized());
    EXPECT_TRUE(silent.LoadSound(0, "sounds\\beep"));
    EXPECT_EQ(silent.GetNumSounds(), 0);
    SoundInstance* instance = silent.GetSoundInstance(0);
    ASSERT_NE(instance, nullptr);
    EXPECT_FALSE(instance->Play(false, false));
    EXPECT_FALSE(instance->IsPlaying());
}

TEST_F(DSoundManagerTest, MasterVolumeIsTheOutputGainInSteps)
{
    // 0.5 x 65535 = 32767.5 is cut to 32767, and reading divides by 65535 again, so the value that
    // comes back is slightly under 0.5.
    manager.SetMasterVolume(0.5);
    EXPECT_EQ(platform::audio::OutputGain(), 32767u);
    EXPECT_DOUBLE_EQ(manager.GetMasterVolume(), 32767 / 65535.0);
    manager.SetMasterVolume(1.0);
    EXPECT_DOUBLE_EQ(manager.GetMasterVolume(), 1.0);
}

void Collect(std::string_view text, void* context) { static_cast<std::string*>(context)->append(text); }

TEST_F(DSoundManagerTest, AFailedDuplicationIsLoggedAndGivesNoInstance)
{
    ASSERT_TRUE(manager.LoadSound(0, "sounds\\beep"));
    std::string log;
    platform::SetDebugSink(&Collect, &log);
    for (Result code : {DSERR_OUTOFMEMORY, DSERR_ALLOCATED}) {
        // The fault is used up by one call, so each round sets it anew and the request at the end
        // succeeds.
        InjectFault("DuplicateSoundBuffer", 1, code);
        EXPECT_EQ(manager.GetSoundInstance(0), nullptr);
    }
    platform::SetDebugSink(nullptr, nullptr);
    EXPECT_NE(log.find("DSERR_OUTOFMEMORY"), std::string::npos) << log;
    EXPECT_NE(log.find("DSERR_ALLOCATED"), std::string::npos) << log;
    EXPECT_TRUE(platform::GetHeadlessMessageBoxSink().Shown().empty());
    EXPECT_EQ(manager.GetNumInstances(), 0);
    EXPECT_NE(manager.GetSoundInstance(0), nullptr);
}

} // namespace
