// Loading sound files into slots through the file layer, and the decoded-sound cache.
#include "engine/resources/PakInterface.h"
#include "engine/sound/DSoundManager.h"
#include "engine/sound/SoundFormats.h"
#include "platform/AtomicFile.h"
#include "platform/DebugOutput.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tools/pak/PakBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

using Engine::DSoundManager;

// Loads small sound files through the effect manager and compares the bytes that end up in the
// slot's buffer. A source that needs decoding is decoded on the first load and written as a WAV
// under the cached folder; a later load reads that file unless the source has changed. The WAV
// carries two extra chunks, one with the source's name and time, one with a key that the samples
// are XORed with. Unplayable or damaged files must fail and leave the slot without a buffer.
uint32_t Get32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

class SoundLoadingTest : public ::testing::Test {
protected:
    // The slot's sound data as the buffer holds it.
    std::string SlotBytes(int id)
    {
        platform::ds::DirectSoundBuffer* buffer = manager.GetSoundBuffer(id);
        if (buffer == nullptr)
            return {};
        void* data = nullptr;
        uint32_t bytes = 0;
        // Locking from 0 over the full length cannot wrap round, so the second part is not asked
        // for. The bytes are copied before Unlock, after which the pointer is no longer valid.
        buffer->Lock(0, buffer->Bytes(), &data, &bytes, nullptr, nullptr, 0);
        std::string copy(static_cast<const char*>(data), bytes);
        buffer->Unlock(data, bytes, nullptr, 0);
        return copy;
    }

    soundtest::SoundScope sound;
    DSoundManager manager{soundtest::TestWindow(), false};
};

TEST_F(SoundLoadingTest, AnOggInThePakIsDecodedOnceIntoTheCache)
{
    // A pak name of its own: the process's file layer keeps its archives to the end.
    sound.Scratch().Put(
        "cachetest.pak", tools::MakePak({{"sounds\\hit.ogg", soundtest::ReadFixture("tone44100.ogg"), 77}}));
    ASSERT_TRUE(GetPakInterface()->AddArchive(sound.Scratch() / "cachetest.pak"));

    ASSERT_TRUE(manager.LoadSound(7, "sounds\\hit"));
    const std::string decoded = SlotBytes(7);
    ASSERT_EQ(decoded.size(), 11025u * 2);
    const std::string cache = platform::test::Slurp(sound.AppData("cached/sounds/hit.wav"));
    const std::string source = "sounds\\hit.ogg";
    const size_t n = source.size();
    const size_t l = decoded.size();
    // With n = 14 and l = 22050 the file has 22135 bytes: 12 of RIFF header, 24 of "fmt ", 8 + 2 +
    // 14 + 8 of "dep ", 8 + 1 of "xor ", 8 of "data" header and the samples. The RIFF size leaves
    // out the first 8 bytes, hence 63 in place of 71.
    ASSERT_EQ(cache.size(), 71 + n + l);
    EXPECT_EQ(cache.substr(0, 4), "RIFF");
    EXPECT_EQ(Get32(cache, 4), 63 + n + l);
    EXPECT_EQ(cache.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(cache.substr(36, 4), "dep ");
    EXPECT_EQ(Get32(cache, 40), n + 10);
    EXPECT_EQ(static_cast<uint8_t>(cache[44]) | (static_cast<uint8_t>(cache[45]) << 8), static_cast<int>(n));
    EXPECT_EQ(cache.substr(46, n), source);
    EXPECT_EQ(cache.substr(46 + n, 8), std::string(8, '\0')); // in the pak: no time stamp
    EXPECT_EQ(cache.substr(54 + n, 4), "xor ");
    EXPECT_EQ(cache.substr(63 + n, 4), "data");
    EXPECT_EQ(Get32(cache, 67 + n), l);
    std::string data = cache.substr(71 + n);
    for (char& c : data)
        c = static_cast<char>(c ^ static_cast<char>(cache[62 + n]));
    EXPECT_EQ(data, decoded);

    // The next load reads the cache: what the cache says is what plays.
    std::string marked = cache;
    // Changing a stored byte by XOR changes the decoded one in the same way, whatever the key: (d
    // ^ k ^ 0x7F) ^ k = d ^ 0x7F. Finding the changed byte in the buffer shows that the Ogg was
    // not decoded again.
    marked[71 + n] = static_cast<char>(marked[71 + n] ^ 0x7F);
    platform::WriteFileAtomically(sound.AppData("cached/sounds/hit.wav"), marked);
    manager.ReleaseSound(7);
    ASSERT_TRUE(manager.LoadSound(7, "sounds\\hit"));
    EXPECT_EQ(static_cast<uint8_t>(SlotBytes(7)[0]), static_cast<uint8_t>(decoded[0] ^ 0x7F));
}

TEST_F(SoundLoadingTest, AChangedSourceOnDiskRebuildsTheCache)
{
    sound.Scratch().Put("sounds/low.au", soundtest::MakeAu(2, 8000, 1, std::string("\x01\x02\x03\x04", 4)));
    ASSERT_TRUE(manager.LoadSound(0, "sounds\\low"));
    // Signed 8-bit samples in the AU file become unsigned ones, as WAV stores them, by adding
    // 0x80: 0x01 turns into 0x81.
    EXPECT_EQ(SlotBytes(0), "\x81\x82\x83\x84");
    const std::string cacheFile = sound.AppData("cached/sounds/low.wav");
    const std::string first = platform::test::Slurp(cacheFile);
    ASSERT_FALSE(first.empty());
    const size_t n = std::string("sounds\\low.au").size();
    EXPECT_NE(first.substr(46 + n, 8), std::string(8, '\0')); // the disk file's time stamp

    sound.Scratch().Put("sounds/low.au", soundtest::MakeAu(2, 8000, 1, std::string("\x10\x20\x30\x40", 4)));
    // Both writes can fall into the same tick of the file clock, so the time is moved on by an
    // hour to make the stamp differ.
    std::filesystem::last_write_time(sound.Scratch() / "sounds/low.au",
        std::filesystem::last_write_time(sound.Scratch() / "sounds/low.au") + std::chrono::hours(1));
    ASSERT_TRUE(manager.LoadSound(0, "sounds\\low"));
    EXPECT_EQ(SlotBytes(0), "\x90\xA0\xB0\xC0");
    EXPECT_NE(platform::test::Slurp(cacheFile), first);
}

TEST_F(SoundLoadingTest, MP3FilesAreReadOnlyWithTheFModLibrary)
{
    sound.Scratch().Put("sounds/tune.mp3", soundtest::ReadFixture("tone44100.mp3"));
    EXPECT_FALSE(manager.LoadSound(0, "sounds\\tune"));
    DSoundManager withFMod(soundtest::TestWindow(), true);
    ASSERT_TRUE(withFMod.LoadSound(0, "sounds\\tune"));
    // A lower bound of a quarter of a second: MP3 stores whole frames, so the decoded length can
    // be greater than that of the tone.
    EXPECT_GE(withFMod.GetSoundLength(0), 11025u * 2);
    const std::string cache = platform::test::Slurp(sound.AppData("cached/sounds/tune.wav"));
    EXPECT_EQ(cache.substr(46, 15), "sounds\\tune.mp3");
}

TEST_F(SoundLoadingTest, CacheKeysAndMissingKeyChunksReadAsPlainData)
{
    const std::string samples = soundtest::Samples16({100, -100});
    std::string keyed = soundtest::MakeWav(1, 22050, 16, "");
    keyed.resize(36); // up to the "data" chunk
    // The body is one byte with no pad byte after it, as in the cache files, so "data" follows at
    // offset 36 + 9 = 45. A reader that rounded chunk sizes up to even, as RIFF usually has it,
    // would miss it.
    keyed += std::string("xor ") + std::string("\x01\x00\x00\x00", 4) + std::string(1, '\0');
    keyed += "data" + std::string("\x04\x00\x00\x00", 4) + samples;
    sound.Scratch().Put("zero.wav", keyed);
    sound.Scratch().Put("plain.wav", soundtest::MakeWav(1, 22050, 16, samples));
    ASSERT_TRUE(manager.LoadSound(0, "zero"));
    ASSERT_TRUE(manager.LoadSound(1, "plain"));
    EXPECT_EQ(SlotBytes(0), samples);
    EXPECT_EQ(SlotBytes(1), samples);
    // A WAV file is never cached.
    EXPECT_FALSE(std::filesystem::exists(sound.AppData("cached/zero.wav")));
}

TEST_F(SoundLoadingTest, AbsoluteNamesAreNeverCached)
{
    sound.Scratch().Put("abs.au", soundtest::MakeAu(2, 8000, 1, std::string("\x05\x05\x05\x05", 4)));
    ASSERT_TRUE(manager.LoadSound(0, sound.Scratch() / "abs"));
    // Looks for the whole folder, so a cache file under any name would be noticed.
    EXPECT_FALSE(std::filesystem::exists(sound.AppData("cached")));
}

TEST_F(SoundLoadingTest, MuLawBytesDecodeByTheFormula)
{
    // Sign from the top bit; magnitude from the segment table; times four.
    const struct {
        // Bytes that differ only in the top bit give the same magnitude: 0x90 is 15744 and 0x10 is
        // -15744. A set bit means positive.
        uint8_t byte;
        int16_t sample;
    } cases[] = {{0xFF, 0}, {0x7F, 0}, {0xF0, 120}, {0xE0, 368}, {0xD0, 864}, {0xC0, 1856}, {0xB0, 3840}, {0xA0, 7808},
        {0x90, 15744}, {0x81, 30592}, {0x80, 1020}, {0x01, -30592}, {0x00, -1020}, {0x10, -15744}};
    std::string bytes;
    std::string expected;
    // Each byte is tried twice, directly and through a file, where the 14 bytes become 28 in the
    // buffer.
    for (const auto& c : cases) {
        EXPECT_EQ(Engine::DecodeMuLaw(c.byte), c.sample) << static_cast<int>(c.byte);
        bytes.push_back(static_cast<char>(c.byte));
        expected += soundtest::Samples16({c.sample});
    }
    sound.Scratch().Put("law.au", soundtest::MakeAu(1, 8000, 1, bytes));
    ASSERT_TRUE(manager.LoadSound(0, "law"));
    EXPECT_EQ(SlotBytes(0), expected);
    uint32_t frequency = 0;
    manager.GetSoundBuffer(0)->GetFrequency(frequency);
    EXPECT_EQ(frequency, 8000u);
}

TEST_F(SoundLoadingTest, WavFormatsTheDeviceCannotPlayAreRefusedNamingTheFile)
{
    const std::string tone = soundtest::TonePcm(100, 1, 22050);
    // The "fmt " chunk's channel count at byte 22, its bits per sample at 34.
    auto patched = [&tone](uint16_t channels, uint16_t bits) {
        std::string bytes = soundtest::MakeWav(1, 22050, 16, tone);
        bytes[22] = static_cast<char>(channels & 0xFF);
        bytes[23] = static_cast<char>(channels >> 8);
        bytes[34] = static_cast<char>(bits & 0xFF);
        bytes[35] = static_cast<char>(bits >> 8);
        return bytes;
    };
    // 65535 x 65535 is past the signed 32-bit range, and 0 channels or 0 bits give a frame of no
    // bytes.
    const struct {
        const char* name;
        uint16_t channels, bits;
    } cases[] = {{"huge", 65535, 65535}, {"three", 3, 16}, {"twelve", 1, 12}, {"none", 0, 16}, {"zero", 2, 0}};
    for (const auto& c : cases) {
        sound.Scratch().Put(std::string(c.name) + ".wav", patched(c.channels, c.bits));
        std::string log;
        platform::SetDebugSink(
            [](std::string_view text, void* context) { static_cast<std::string*>(context)->append(text); }, &log);
        EXPECT_FALSE(manager.LoadSound(0, c.name)) << c.name;
        platform::SetDebugSink(nullptr, nullptr);
        EXPECT_EQ(manager.GetSoundBuffer(0), nullptr) << c.name;
        EXPECT_NE(log.find(std::string(c.name) + ".wav"), std::string::npos) << log;
    }
    // A valid pair through the same patching shows that the refusals come from the values. Stereo
    // 8-bit has 2 bytes a frame like mono 16-bit, so the data still fits.
    sound.Scratch().Put("fine.wav", patched(2, 8));
    EXPECT_TRUE(manager.LoadSound(0, "fine"));
}

TEST_F(SoundLoadingTest, DamagedFilesFailCleanlyAndLeaveNoBuffer)
{
    const std::string tone = soundtest::TonePcm(100, 1, 22050);
    std::string longData = soundtest::MakeWav(1, 22050, 16, tone);
    // This is the low byte of the size: the 200 bytes of the tone become a claimed 255.
    longData[40] = static_cast<char>(0xFF); // "data" longer than the file
    std::string endless = soundtest::MakeWav(1, 22050, 16, tone);
    endless.replace(12, 4, "junk");
    // A chunk size of 0xFFFFFFF8 plus the 8-byte chunk header wraps to 0 in 32 bits, so a search
    // that stepped this way would stand on the same chunk for ever.
    endless.replace(16, 4, std::string("\xF8\xFF\xFF\xFF", 4));
    std::string floating = soundtest::MakeWav(1, 22050, 32, tone, 3);
    std::string noData = soundtest::MakeWav(1, 22050, 16, "").substr(0, 36);
    const std::string ogg = soundtest::ReadFixture("tone44100.ogg");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"long.wav", longData},
        {"endless.wav", endless},
        {"float.wav", floating},
        {"nodata.wav", noData},
        {"short.wav", "RIFF"},
        {"cut.ogg", ogg.substr(0, ogg.size() / 2)},
        {"head.ogg", ogg.substr(0, 100)},
        {"offset.au", soundtest::MakeAu(1, 8000, 1, "ab").replace(4, 4, std::string("\x00\x00\x10\x00", 4))},
        {"length.au", soundtest::MakeAu(1, 8000, 1, "ab", 3)},
        {"coding.au", soundtest::MakeAu(3, 8000, 1, "ab")},
        {"rate.au", soundtest::MakeAu(2, 50, 1, "ab")},
        {"channels.au", soundtest::MakeAu(2, 8000, 0, "ab")},
    };
    for (const auto& c : cases) {
        sound.Scratch().Put(c.name, c.bytes);
        const std::string name = std::string(c.name).substr(0, std::string(c.name).find('.'));
        EXPECT_FALSE(manager.LoadSound(0, name)) << c.name;
        EXPECT_EQ(manager.GetSoundBuffer(0), nullptr) << c.name;
        EXPECT_EQ(manager.GetSoundInstance(0), nullptr) << c.name;
    }
    EXPECT_EQ(manager.GetNumSounds(), 0);

    // A buffer that could not be filled is not kept for playing.
    sound.Scratch().Put("good.wav", soundtest::MakeWav(1, 22050, 16, tone));
    // The failed Unlock makes the load drop the buffer but keep the name. The kept name does not
    // block a retry, which works because the fault is used up by one call.
    platform::ds::InjectFault("Unlock", 1, platform::ds::DSERR_INVALIDCALL);
    EXPECT_FALSE(manager.LoadSound(0, "good"));
    EXPECT_EQ(manager.GetSoundBuffer(0), nullptr);
    EXPECT_EQ(manager.GetSoundName(0), "good");
    EXPECT_TRUE(manager.LoadSound(0, "good"));
}

} // namespace
