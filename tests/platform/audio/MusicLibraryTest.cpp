// Decoders, the BASS- and FMOD-shaped libraries and their entry-point tables.
#include "platform/audio/Bass.h"
#include "platform/audio/Decoder.h"
#include "platform/audio/FMod.h"
#include "platform/audio/SoundLibrary.h"
#include "tests/platform/ScratchFolder.h"
#include "tests/support/SoundFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace platform::audio {
namespace {

// Runs sound data made in memory or read from fixtures through the decoders and through the BASS-
// and FMOD-shaped calls. Decoders are checked by counting the frames they yield until they run
// dry. The library tests start playback, move a test clock past the sound's length and ask whether
// the channel still plays. Both libraries keep their state outside any object, so initialising and
// freeing must pair up around each test. The last test looks up entry points by name and counts
// open libraries.
FileBytes Bytes(const std::string& text)
{
    return std::make_shared<const std::vector<uint8_t>>(text.begin(), text.end());
}

// Counts from the current position, not from the start, and leaves the decoder at its end. A read
// of 0 frames ends the loop.
size_t CountFrames(Decoder& decoder)
{
    std::vector<int16_t> block(4096 * 2);
    size_t total = 0;
    for (size_t got; (got = decoder.Read(block.data(), 4096)) > 0;)
        total += got;
    return total;
}

TEST(DecoderTest, EachKindDecodesItsOwnFilesAndRefusesOthers)
{
    const std::string ogg = soundtest::ReadFixture("tone44100.ogg");
    const std::string mp3 = soundtest::ReadFixture("tone44100.mp3");
    const std::string wav = soundtest::MakeWav(1, 22050, 16, soundtest::TonePcm(500, 1, 22050));
    ASSERT_FALSE(ogg.empty());
    ASSERT_FALSE(mp3.empty());

    auto oggDecoder = OpenOgg(Bytes(ogg));
    ASSERT_NE(oggDecoder, nullptr);
    EXPECT_EQ(oggDecoder->Rate(), 44100u);
    // A quarter of a second at 44100 Hz.
    EXPECT_EQ(CountFrames(*oggDecoder), 11025u);
    auto mp3Decoder = OpenMp3(Bytes(mp3));
    ASSERT_NE(mp3Decoder, nullptr);
    EXPECT_EQ(mp3Decoder->Channels(), 1);
    EXPECT_GE(CountFrames(*mp3Decoder), 11025u); // the encoder pads the end
    auto wavDecoder = OpenWav(Bytes(wav));
    ASSERT_NE(wavDecoder, nullptr);
    EXPECT_EQ(CountFrames(*wavDecoder), 500u);
    // The decoder stood at its end, so this also shows that seeking back works; 500 - 100 = 400
    // frames remain.
    EXPECT_TRUE(wavDecoder->Seek(100));
    EXPECT_EQ(CountFrames(*wavDecoder), 400u);
    auto module = OpenModule(Bytes(soundtest::MakeMod(2)));
    ASSERT_NE(module, nullptr);
    // The block starts as zeros, so a non-zero maximum shows that the module really wrote sound.
    std::vector<int16_t> block(4096 * 2);
    ASSERT_EQ(module->Read(block.data(), 4096), 4096u);
    EXPECT_NE(*std::max_element(block.begin(), block.end()), 0);
    EXPECT_TRUE(module->SeekOrder(1));
    // With two orders, 0 and 1 exist and 2 is one past the last.
    EXPECT_FALSE(module->SeekOrder(2));

    EXPECT_EQ(OpenOgg(Bytes(wav)), nullptr);
    EXPECT_EQ(OpenWav(Bytes(ogg)), nullptr);
    EXPECT_EQ(OpenModule(Bytes("not a module at all")), nullptr);
    // A stream cut off after 200 bytes must be refused at opening.
    EXPECT_EQ(OpenOgg(Bytes(ogg.substr(0, 200))), nullptr);
}

TEST(DecoderTest, WavChunksMustLieInsideTheFile)
{
    std::string wav = soundtest::MakeWav(1, 22050, 16, soundtest::Samples16({1, 2, 3}));
    WavLayout layout;
    ASSERT_TRUE(ParseWav(reinterpret_cast<const uint8_t*>(wav.data()), wav.size(), layout));
    // Three samples of 2 bytes.
    EXPECT_EQ(layout.dataBytes, 6u);
    std::string longFormat = wav;
    // Bytes 16 to 19 hold the chunk's size, low byte first. The chunk's data starts at 20, and 20
    // + 0xFFFFFFF8 wraps to 12 in 32 bits, back at the chunk's own header, so a wrapped sum would
    // look as if it lay inside the file.
    longFormat[16] = static_cast<char>(0xF8); // "fmt " claims 0xFFFFFFF8 bytes
    longFormat[17] = longFormat[18] = longFormat[19] = static_cast<char>(0xFF);
    EXPECT_FALSE(ParseWav(reinterpret_cast<const uint8_t*>(longFormat.data()), longFormat.size(), layout));
    // The two 16-bit samples fill one 32-bit frame exactly, so it is the format that is refused,
    // not a broken size.
    std::string floating = soundtest::MakeWav(1, 22050, 32, soundtest::Samples16({1, 2}), 3);
    EXPECT_FALSE(ParseWav(reinterpret_cast<const uint8_t*>(floating.data()), floating.size(), layout));
}

class BassTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bass::BASS_Init(1, 44100, 0, nullptr, nullptr)); }
    void TearDown() override { bass::BASS_Free(); }
    // As a member it exists before SetUp initialises the library and goes after TearDown has freed
    // it.
    soundtest::ClockScope clock;
};

TEST_F(BassTest, StreamsEndUnlessLoopedAndPauseShowsAsPaused)
{
    using namespace platform::bass;
    const std::string wav = soundtest::MakeWav(1, 44100, 16, soundtest::TonePcm(4410, 1, 44100)); // 100 ms
    const HSTREAM once = BASS_StreamCreateFile(1, wav.data(), 0, wav.size(), 0);
    const HSTREAM looped = BASS_StreamCreateFile(1, wav.data(), 0, wav.size(), BASS_SAMPLE_LOOP);
    ASSERT_NE(once, 0u);
    ASSERT_TRUE(IsStream(once));
    EXPECT_TRUE(BASS_ChannelPlay(once, 1));
    EXPECT_TRUE(BASS_ChannelPlay(looped, 1));
    EXPECT_EQ(BASS_ChannelIsActive(once), BASS_ACTIVE_PLAYING);
    // Past the 100 ms of both streams, so looping is the only difference between them.
    clock.Clock().AdvanceMilliseconds(150);
    EXPECT_EQ(BASS_ChannelIsActive(once), BASS_ACTIVE_STOPPED);
    EXPECT_EQ(BASS_ChannelIsActive(looped), BASS_ACTIVE_PLAYING);
    EXPECT_TRUE(BASS_ChannelPause(looped));
    EXPECT_EQ(BASS_ChannelIsActive(looped), BASS_ACTIVE_PAUSED);
    // -1 and -101 leave the rate and the pan as they are; only the volume changes. Volumes end at
    // 100, so 101 is refused below.
    EXPECT_TRUE(BASS_ChannelSetAttributes(looped, -1, 40, -101));
    EXPECT_EQ(ChannelVolume(looped), 40);
    EXPECT_FALSE(BASS_ChannelSetAttributes(looped, -1, 101, -101));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
    EXPECT_FALSE(BASS_MusicFree(looped)); // a stream is no module
    EXPECT_TRUE(BASS_StreamFree(looped));
    // A freed handle reads as stopped, the same as a finished stream; the error code is what tells
    // the two apart.
    EXPECT_EQ(BASS_ChannelIsActive(looped), BASS_ACTIVE_STOPPED);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_EQ(BASS_StreamCreateFile(1, "junk", 0, 4, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEFORM);
    // SetUp has already initialised the library, and a second call without a free between them
    // fails.
    EXPECT_FALSE(BASS_Init(1, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
}

TEST_F(BassTest, ModulesSeekByOrder)
{
    using namespace platform::bass;
    const std::string mod = soundtest::MakeMod(3);
    const HMUSIC music = BASS_MusicLoad(1, mod.data(), 0, static_cast<DWORD>(mod.size()), 0x204, 0);
    ASSERT_NE(music, 0u);
    EXPECT_TRUE(IsModule(music));
    // The module has three orders, and the low word here is 2, the last of them. The bits set
    // above it do not make the call fail.
    EXPECT_TRUE(BASS_ChannelSetPosition(music, 0xFFFF0000'80000002ull));
    EXPECT_FALSE(BASS_ChannelSetPosition(music, 7));
    EXPECT_TRUE(BASS_MusicSetAttribute(music, BASS_MUSIC_ATTRIB_AMPLIFY, 80));
    EXPECT_EQ(BASS_MusicGetAttribute(music, BASS_MUSIC_ATTRIB_AMPLIFY), 80u);
}

TEST(FModTest, SamplesPlayOnNumberedChannelsWithLoopPoints)
{
    using namespace platform::fmod;
    soundtest::ClockScope clock;
    test::ScratchFolder scratch;
    scratch.Put("tone.wav", soundtest::MakeWav(1, 22050, 16, soundtest::TonePcm(2205, 1, 22050))); // 100 ms
    // 64 channels are numbered 0 to 63, which is why playing on channel 64 returns -1 below.
    ASSERT_TRUE(FSOUND_Init(44100, 64, 2));
    FSOUND_SAMPLE* sample = FSOUND_Sample_Load(-1, (scratch / "tone.wav").c_str(), 0, 0);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(FSOUND_Sample_GetLength(sample), 2205u);
    // Masking with both flags and comparing with both demands that each is set, whatever other
    // mode bits there are.
    EXPECT_EQ(FSOUND_Sample_GetMode(sample) & (FSOUND_MONO | FSOUND_16BITS), FSOUND_MONO | FSOUND_16BITS);
    int frequency = 0;
    FSOUND_Sample_GetDefaults(sample, &frequency, nullptr, nullptr, nullptr);
    EXPECT_EQ(frequency, 22050);
    EXPECT_EQ(FSOUND_PlaySound(5, sample), 5);
    EXPECT_TRUE(FSOUND_IsPlaying(5));
    EXPECT_EQ(FSOUND_PlaySound(64, sample), -1);
    clock.Clock().AdvanceMilliseconds(120);
    EXPECT_FALSE(FSOUND_IsPlaying(5));

    // 1000 + 1205 = 2205, exactly the sample's length, so the last argument is accepted as a count
    // from the start point. One more frame would run past the end.
    EXPECT_TRUE(FSOUND_Sample_SetLoopPoints(sample, 1000, 1205));
    EXPECT_FALSE(FSOUND_Sample_SetLoopPoints(sample, 1000, 1206));
    EXPECT_EQ(FSOUND_PlaySound(6, sample), 6);
    // Looping is set on the channel after it has started, and must keep it going far beyond the
    // 100 ms of the sample.
    FSOUND_SetLoopMode(6, FSOUND_LOOP_NORMAL);
    clock.Clock().AdvanceMilliseconds(500);
    EXPECT_TRUE(FSOUND_IsPlaying(6));
    // Freeing a sample must also stop the channel that plays it.
    FSOUND_Sample_Free(sample);
    EXPECT_FALSE(FSOUND_IsPlaying(6));
    EXPECT_EQ(FSOUND_Sample_Load(-1, (scratch / "missing.wav").c_str(), 0, 0), nullptr);
    FSOUND_Close();
    EXPECT_FALSE(IsInitialised());
}

TEST(SoundLibraryTest, EntryPointsAreFoundByNameUnlessWithheld)
{
    // The folder prefix and the capitals must not matter: the count further down finds this
    // library as bass.dll.
    const SoundLibrary* bass = LoadSoundLibrary(".\\BASS.DLL");
    ASSERT_NE(bass, nullptr);
    EXPECT_NE(FindEntryPoint(bass, "BASS_ChannelPlay"), nullptr);
    EXPECT_EQ(FindEntryPoint(bass, "BASS_Nothing"), nullptr);
    // Withholding also acts on a library that is already open.
    WithholdEntryPoint("bass.dll", "BASS_ChannelPlay");
    EXPECT_EQ(FindEntryPoint(bass, "BASS_ChannelPlay"), nullptr);
    WithholdLibrary("fmod.dll");
    EXPECT_EQ(LoadSoundLibrary("fmod.dll"), nullptr);
    // Needed before the next load, since fmod.dll is still withheld.
    ClearWithheld();
    const SoundLibrary* fmod = LoadSoundLibrary("fmod.dll");
    // These names carry the stdcall decoration: 12 is the size of three 4-byte arguments. The
    // plain name is not found, while the BASS names are looked up undecorated.
    EXPECT_NE(FindEntryPoint(fmod, "_FSOUND_Init@12"), nullptr);
    EXPECT_EQ(FindEntryPoint(fmod, "FSOUND_Init"), nullptr);
    EXPECT_EQ(OpenSoundLibraryCount("bass.dll"), 1);
    FreeSoundLibrary(fmod);
    FreeSoundLibrary(bass);
    EXPECT_EQ(OpenSoundLibraryCount("bass.dll"), 0);
}

} // namespace
} // namespace platform::audio
