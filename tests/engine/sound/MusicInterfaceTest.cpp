// Both music back ends: fades, stops, streams and modules, samples with their cache, and the
// messages of a missing library.
#include "engine/sound/BassMusicInterface.h"
#include "engine/sound/DSoundManager.h"
#include "engine/sound/FModMusicInterface.h"
#include "platform/audio/Bass.h"
#include "platform/audio/FMod.h"
#include "tests/engine/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using Engine::BassMusicInterface;
using Engine::FModMusicInterface;
using Engine::MusicInterface;

// Runs the two music back ends on a headless set-up and compares song volumes, channel states and
// error messages with exact values. Songs are loaded under an id and started by PlayMusic or
// FadeIn; a fade moves one step per Update call, while the playing position follows the manual
// clock. What both back ends share is tested once with a flag choosing the class, the rest with
// one class directly. The FMOD side needs an effect manager alive first, since that starts the
// library.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sound.Scratch().Put("music/theme.ogg", soundtest::ReadFixture("tone44100.ogg"));
        sound.Scratch().Put("music/theme.xm", soundtest::MakeMod(2)); // the content decides the kind
        sound.Scratch().Put("music/song.mod", soundtest::MakeMod(2));
    }
    soundtest::SoundScope sound;
};

// Both back ends: the fade reaches its cap in 1 / speed steps and a fade out with stop ends it.
class EveryBackEnd : public MusicTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        MusicTest::SetUp();
        // The FMOD-shaped library is started by the effect manager, as in the application.
        effects = std::make_unique<Engine::DSoundManager>(soundtest::TestWindow(), GetParam());
        if (GetParam())
            music = std::make_unique<FModMusicInterface>(soundtest::TestWindow());
        else
            music = std::make_unique<BassMusicInterface>(soundtest::TestWindow());
        ASSERT_FALSE(music->StartFailed());
    }
    void TearDown() override
    {
        // Reverse of the set-up order: the music goes while the library started by the effect
        // manager is still up.
        music.reset();
        effects.reset();
    }
    double Volume(int id)
    {
        // The flag that chose the class in SetUp chooses the cast too. The id must be loaded,
        // since FindSong can give null and the result is used unchecked.
        if (GetParam())
            return static_cast<FModMusicInterface&>(*music).FindSong(id)->mFade.mVolume;
        return static_cast<BassMusicInterface&>(*music).FindSong(id)->mFade.mVolume;
    }

    std::unique_ptr<Engine::DSoundManager> effects;
    std::unique_ptr<MusicInterface> music;
};

TEST_P(EveryBackEnd, FadeInReachesFullVolumeAndFadeOutWithStopEndsTheSong)
{
    ASSERT_TRUE(music->LoadMusic(1, "music\\song.mod"));
    EXPECT_FALSE(music->LoadMusic(2, "music\\missing.mod"));
    music->FadeIn(1, 0, 0.01, false);
    EXPECT_TRUE(music->IsPlaying(1));
    // A speed of 0.01 needs 100 updates from silence: 99 leave the volume near 0.99, the next
    // reaches 1.0, and one more must not go past it.
    for (int i = 0; i < 99; ++i)
        music->Update();
    EXPECT_LT(Volume(1), 1.0);
    music->Update();
    EXPECT_DOUBLE_EQ(Volume(1), 1.0);
    music->Update();
    EXPECT_DOUBLE_EQ(Volume(1), 1.0);

    music->FadeOut(1, true, 0.25);
    // 1.0 falls by 0.25 to exactly 0 in four updates and the song still plays; the stop comes only
    // when a fifth step would go below 0.
    for (int i = 0; i < 4; ++i)
        music->Update();
    EXPECT_TRUE(music->IsPlaying(1)); // at 0 exactly, not below
    music->Update();
    EXPECT_FALSE(music->IsPlaying(1));
    EXPECT_FALSE(music->IsPlaying(99));
}

TEST_P(EveryBackEnd, AFadeOutRightAfterAFadeInFromSilenceStopsAtTheNextUpdate)
{
    ASSERT_TRUE(music->LoadMusic(1, "music\\song.mod"));
    // No Update runs between the two calls, so the fade-in has not yet raised the volume when the
    // fade-out starts. A silent song without a fade-in before it plays on instead, as the Bass
    // test of a silent song shows.
    music->FadeIn(1, 0, 0.002, true);
    music->FadeOut(1, true, 0.002);
    EXPECT_TRUE(music->IsPlaying(1));
    music->Update();
    EXPECT_FALSE(music->IsPlaying(1));
}

INSTANTIATE_TEST_SUITE_P(
    Music, EveryBackEnd, ::testing::Bool(), [](const auto& info) { return info.param ? "FMod" : "Bass"; });

TEST_F(MusicTest, BassStreamsAndModulesByExtension)
{
    BassMusicInterface music(soundtest::TestWindow());
    ASSERT_TRUE(music.LoadMusic(1, "music\\theme.ogg"));
    ASSERT_TRUE(music.LoadMusic(2, "music\\theme.xm"));
    EXPECT_TRUE(platform::bass::IsStream(music.FindSong(1)->mHStream));
    EXPECT_EQ(music.FindSong(1)->mHMusic, 0u);
    EXPECT_TRUE(platform::bass::IsModule(music.FindSong(2)->mHMusic));

    // A second load under a present id keeps the first song and nothing else.
    const platform::bass::DWORD first = music.FindSong(1)->GetHandle();
    // Returns true although nothing is replaced; the channel count of 2 shows that no third
    // channel was opened and left behind.
    ASSERT_TRUE(music.LoadMusic(1, "music\\theme.xm"));
    EXPECT_EQ(music.FindSong(1)->GetHandle(), first);
    EXPECT_EQ(platform::bass::ChannelCount(), 2);

    music.UnloadMusic(1);
    EXPECT_EQ(music.FindSong(1), nullptr);
    EXPECT_EQ(platform::bass::ChannelCount(), 1);
}

TEST_F(MusicTest, BassMaximumVolumeCapsTheSongAndItsFades)
{
    BassMusicInterface music(soundtest::TestWindow());
    ASSERT_TRUE(music.LoadMusic(1, "music\\theme.ogg"));
    music.PlayMusic(1, 0, false);
    const platform::bass::DWORD handle = music.FindSong(1)->GetHandle();
    EXPECT_EQ(platform::bass::ChannelVolume(handle), 100);
    // Lowering the maximum also lowers a song already above it, at once and without an Update.
    // Channel volume runs from 0 to 100, so 0.5 reads as 50.
    music.SetSongMaxVolume(1, 0.5);
    EXPECT_DOUBLE_EQ(music.FindSong(1)->mFade.mVolume, 0.5);
    EXPECT_EQ(platform::bass::ChannelVolume(handle), 50);
    music.SetSongVolume(1, 0.0);
    music.FadeIn(1, -1, 0.2, false);
    // From 0 in steps of 0.2: 0.2, 0.4, then 0.6 is cut to the maximum of 0.5, where the other
    // updates leave it.
    for (int i = 0; i < 10; ++i)
        music.Update();
    EXPECT_DOUBLE_EQ(music.FindSong(1)->mFade.mVolume, 0.5);
    EXPECT_EQ(platform::bass::ChannelVolume(handle), 50);
}

TEST_F(MusicTest, BassFadeOutOfASilentSongOnlyMarksItForStopping)
{
    BassMusicInterface music(soundtest::TestWindow());
    ASSERT_TRUE(music.LoadMusic(1, "music\\song.mod"));
    music.PlayMusic(1, 0, false);
    music.SetSongVolume(1, 0.0);
    // At volume 0 the fade-out sets mStopOnFade but leaves mVolumeAdd at 0, so Update has no step
    // to take and the song goes on playing.
    music.FadeOut(1, true, 0.1);
    music.Update();
    EXPECT_TRUE(music.IsPlaying(1));
    EXPECT_TRUE(music.FindSong(1)->mFade.mStopOnFade);
    EXPECT_EQ(music.FindSong(1)->mFade.mVolumeAdd, 0.0);
}

TEST_F(MusicTest, BassStreamsEndUnlessLoopedAndPauseAll)
{
    BassMusicInterface music(soundtest::TestWindow());
    ASSERT_TRUE(music.LoadMusic(1, "music\\theme.ogg")); // a quarter of a second
    ASSERT_TRUE(music.LoadMusic(2, "music\\theme.ogg"));
    music.PlayMusic(1, 0, true);
    music.PlayMusic(2, 0, false);
    music.PauseAllMusic();
    // Longer than the song. A paused position stands still, so song 1 is not at its end after
    // resuming and needs the next 400 ms to run out; song 2 loops.
    sound.Clock().AdvanceMilliseconds(400);
    EXPECT_FALSE(music.IsPlaying(1));
    music.ResumeAllMusic();
    EXPECT_TRUE(music.IsPlaying(1));
    sound.Clock().AdvanceMilliseconds(400);
    EXPECT_FALSE(music.IsPlaying(1));
    EXPECT_TRUE(music.IsPlaying(2));
}

TEST_F(MusicTest, AVersionOneLibraryIsDrivenWithItsOwnCallForms)
{
    // Set before the interface is built, because the constructor opens the library.
    platform::audio::SetBassVersion(1);
    BassMusicInterface music(soundtest::TestWindow());
    ASSERT_FALSE(music.StartFailed());
    ASSERT_TRUE(music.LoadMusic(1, "music\\song.mod"));
    music.PlayMusic(1, 1, false);
    EXPECT_TRUE(music.IsPlaying(1));
}

TEST_F(MusicTest, FModSamplesAreCachedAndTheirSongsNeverCountAsPlaying)
{
    Engine::DSoundManager effects(soundtest::TestWindow(), true);
    FModMusicInterface music(soundtest::TestWindow());
    sound.Scratch().Put("music/intro.ogg", soundtest::ReadFixture("tone22050.ogg"));
    ASSERT_TRUE(music.LoadMusicSample(1, "music\\theme", true));
    EXPECT_TRUE(std::filesystem::exists(sound.AppData("cached/theme.wav")));
    music.PlayMusic(1, 0, false);
    // A sample plays on the channel numbered like its song id. The channel is at full volume, yet
    // IsPlaying answers false for the song.
    EXPECT_EQ(platform::fmod::ChannelVolume(1), 100);
    EXPECT_FALSE(music.IsPlaying(1));

    // A second start reads the cached WAV, even with the Ogg file gone.
    std::filesystem::remove(sound.Scratch() / "music/theme.ogg");
    ASSERT_TRUE(music.LoadMusicSample(2, "music\\theme", false));
    EXPECT_FALSE(music.LoadMusicSample(3, "music\\missing", false));

    // An intro and a loop of different frequencies cannot be one sample.
    EXPECT_FALSE(music.LoadMusicWithLoop(4, "music\\intro", "music\\theme", true));
    // Both parts are the same quarter of a second and are joined into one sample: 11025 frames of
    // intro, then 11025 of loop. Once through lasts 500 ms, far less than the 2000 ms waited
    // below.
    ASSERT_TRUE(music.LoadMusicWithLoop(5, "music\\theme", "music\\theme", true));
    int start = 0, length = 0;
    ASSERT_TRUE(platform::fmod::SampleLoopRange(music.FindSong(5)->mHSample, start, length));
    EXPECT_EQ(start, 11025);
    EXPECT_EQ(length, 11025);
    music.PlayMusic(5, 0, false);
    sound.Clock().AdvanceMilliseconds(2000);
    EXPECT_TRUE(platform::fmod::FSOUND_IsPlaying(5)); // the loop part repeats
}

TEST_F(MusicTest, MissingLibrariesAndEntryPointsAreShownAndFailTheStart)
{
    auto& boxes = platform::GetHeadlessMessageBoxSink();
    // A null entry withholds the whole library, otherwise one function is missing from it. The
    // texts differ by back end: only the FMOD one puts the function name in quotes.
    const struct {
        const char* library;
        const char* entry;
        bool fmod;
        const char* message;
    } cases[] = {
        {"bass.dll", nullptr, false, "Can't find bass.dll."},
        {"bass.dll", "BASS_ChannelPlay", false, "BASS_ChannelPlay function not found in bass.dll"},
        {"fmod.dll", nullptr, true, "Can't find fmod.dll."},
        {"fmod.dll", "_FMUSIC_SetOrder@8", true, "\"_FMUSIC_SetOrder@8\" function not found in fmod.dll"},
    };
    for (const auto& c : cases) {
        // Each round starts with just one thing missing and no boxes, which makes the count of one
        // below exact: the failed LoadMusic must not add another.
        platform::audio::ClearWithheld();
        boxes.Clear();
        if (c.entry != nullptr)
            platform::audio::WithholdEntryPoint(c.library, c.entry);
        else
            platform::audio::WithholdLibrary(c.library);
        std::unique_ptr<MusicInterface> music;
        if (c.fmod)
            music = std::make_unique<FModMusicInterface>(soundtest::TestWindow());
        else
            music = std::make_unique<BassMusicInterface>(soundtest::TestWindow());
        EXPECT_TRUE(music->StartFailed()) << c.message;
        EXPECT_FALSE(music->LoadMusic(1, "music\\song.mod"));
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.message;
        EXPECT_EQ(boxes.Shown()[0].text, Wide(c.message));
        EXPECT_EQ(boxes.Shown()[0].caption, L"Error");
    }
    platform::audio::ClearWithheld();
    platform::audio::WithholdEntryPoint("bass.dll", "BASS_SetGlobalVolumes");
    platform::audio::WithholdEntryPoint("bass.dll", "BASS_SetVolume");
    boxes.Clear();
    EXPECT_TRUE(BassMusicInterface(soundtest::TestWindow()).StartFailed());
    EXPECT_EQ(boxes.Shown().at(0).text, L"Neither BASS_SetGlobalVolumes or BASS_SetVolume found in bass.dll");
    platform::audio::ClearWithheld();
    platform::audio::WithholdEntryPoint("fmod.dll", "_FSOUND_Init@12");
    EXPECT_TRUE(Engine::DSoundManager(soundtest::TestWindow(), true).StartFailed());
    // The objects above are already destroyed; a failed start must not leave its library open
    // either.
    EXPECT_EQ(platform::audio::OpenSoundLibraryCount("fmod.dll"), 0);
    EXPECT_EQ(platform::audio::OpenSoundLibraryCount("bass.dll"), 0);
}

} // namespace
