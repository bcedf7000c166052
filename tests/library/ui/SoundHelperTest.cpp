// Sound effects by path and the music playlist, on an application with the BASS-shaped music.
#include "library/ui/SoundHelper.h"

#include "engine/app/AppBase.h"
#include "engine/sound/BassMusicInterface.h"
#include "engine/sound/DSoundManager.h"
#include "engine/toolbox/DataFolders.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "library/ui/MusicPlayer.h"
#include "platform/audio/Bass.h"
#include "tests/platform/ScratchFolder.h"
#include "tests/support/SoundFixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using tovak::ui::MusicPlayer;

// Just a non-null value to pass as a window handle; there is no window behind it.
const void* const kWindow = reinterpret_cast<const void*>(0x77);

// An application that was never started: only its sound manager and music are made.
class SoundApp : public Engine::AppBase {
public:
    SoundApp()
    {
        mSoundManager = std::make_unique<Engine::DSoundManager>(kWindow, false);
        mMusicInterface = std::make_unique<Engine::BassMusicInterface>(kWindow);
    }
};

// Runs each test in its own scratch folder with its own clock and application. The sound helpers
// take no application argument and find the current one themselves, so the tests set one up and
// then call plain functions.
class SoundHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::SetAppDataFolder(scratch / "appdata");
        app = std::make_unique<SoundApp>();
        // 2205 samples at 22050 a second last a tenth of a second; the clock steps in the tests
        // are chosen against that.
        scratch.Put("sounds/ui/beep.wav", soundtest::MakeWav(1, 22050, 16, soundtest::TonePcm(2205, 1, 22050)));
    }
    void TearDown() override
    {
        // The application goes before the app data folder is changed back, in the reverse of
        // SetUp.
        app.reset();
        Engine::SetAppDataFolder("");
    }
    Engine::DSoundManager& Manager() { return *app->mSoundManager; }

    soundtest::ClockScope clock;
    platform::test::ScratchFolder scratch;
    // Declared after scratch and therefore undone before it, so the scratch folder is no longer
    // the current one when it is removed.
    platform::test::CurrentFolderScope current{scratch.Path()};
    std::unique_ptr<SoundApp> app;
};

TEST_F(SoundHelperTest, AMissingSoundLeavesTheFiftyBytePlaceholderOnce)
{
    // An .ogg was asked for, but the placeholder is a .wav: the extension given does not decide
    // what is written.
    EXPECT_EQ(tovak::ui::play_sound("sounds/ui/click.ogg", false), 0);
    const std::string placeholder = platform::test::Slurp(scratch / "sounds/ui/click.wav");
    // The length is passed because the text holds zero bytes, at the first of which the string
    // would otherwise end.
    const std::string expected("RIFF\x2A\0\0\0WAVEfmt \x12\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xAC\0\0\x02\0\x10\0\0\0"
                               "data\x04\0\0\0\0\0\0\0",
        50);
    EXPECT_EQ(placeholder, expected);
    // Again: the slot keeps the name it failed under, so nothing new is written and 0 comes again.
    std::filesystem::last_write_time(scratch / "sounds/ui/click.wav", std::filesystem::file_time_type{});
    EXPECT_EQ(tovak::ui::play_sound("sounds/ui/click.ogg", false), 0);
    // The time was set to the clock's zero above, so writing the file again would have moved it.
    EXPECT_EQ(std::filesystem::last_write_time(scratch / "sounds/ui/click.wav"), std::filesystem::file_time_type{});
    EXPECT_EQ(Manager().GetSoundName(255), "sounds\\ui\\click");
}

TEST_F(SoundHelperTest, PlaysGiveDistinctIdsAndFinishedOnesAreForgottenAtTheNextPlay)
{
    const int first = tovak::ui::play_sound("sounds/ui/beep.ogg", false);
    // The other slashes and the other extension still name the same sound.
    const int second = tovak::ui::play_sound("sounds\\ui\\beep.wav", false);
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(Manager().GetNumSounds(), 1); // one slot, "sounds\ui\beep"
    EXPECT_EQ(tovak::ui::playing_sound_count(), 2);
    clock.Clock().AdvanceMilliseconds(200); // both have finished, and are still listed
    // Time passing does not shorten the list; finished sounds leave it when the next one is
    // played.
    EXPECT_EQ(tovak::ui::playing_sound_count(), 2);
    tovak::ui::stop_sound(first);
    // Stopping takes an entry off at once, even one that has already finished.
    EXPECT_EQ(tovak::ui::playing_sound_count(), 1);
    const int looped = tovak::ui::play_sound("sounds/ui/beep.ogg", true);
    EXPECT_EQ(tovak::ui::playing_sound_count(), 1); // the finished one went
    clock.Clock().AdvanceMilliseconds(1000);
    tovak::ui::play_sound("sounds/ui/beep.ogg", false);
    // The looped sound has run for ten times its length and survives the sweep; with the new one
    // that makes two.
    EXPECT_EQ(tovak::ui::playing_sound_count(), 2); // the looped one plays on
    tovak::ui::stop_sound(looped);
    // An id of 0, which a failed play returns, and an id already stopped change nothing.
    tovak::ui::stop_sound(0);
    tovak::ui::stop_sound(looped);
    EXPECT_EQ(tovak::ui::playing_sound_count(), 1);
}

TEST_F(SoundHelperTest, InstancesTheManagerDeletesLeaveNoEntryBehind)
{
    ASSERT_NE(tovak::ui::play_sound("sounds/ui/beep.ogg", true), 0);
    // The manager deletes the playing instances itself here, and the helper's list must lose them
    // without a stop_sound.
    Manager().ReleaseChannels();
    EXPECT_EQ(tovak::ui::playing_sound_count(), 0);
    ASSERT_NE(tovak::ui::play_sound("sounds/ui/beep.ogg", true), 0);
    app.reset(); // the application and its manager end first, as at exit
    EXPECT_EQ(tovak::ui::playing_sound_count(), 0);
    // With no application the helpers still answer, with their usual failure values: 0 for a sound
    // and -1 for a song.
    EXPECT_EQ(tovak::ui::play_sound("sounds/ui/beep.ogg", false), 0);
    EXPECT_EQ(tovak::ui::load_song("music\\a.ogg"), -1);
}

TEST_F(SoundHelperTest, VolumesArePercentages)
{
    tovak::ui::set_sound_volume(75);
    // The percentage is stored as a fraction, and the sound volume reaches both the application
    // and its manager.
    EXPECT_DOUBLE_EQ(app->GetSfxVolume(), 0.75);
    EXPECT_DOUBLE_EQ(Manager().GetVolume(), 0.75);
    tovak::ui::set_music_volume(40);
    EXPECT_DOUBLE_EQ(app->GetMusicVolume(), 0.4);
}

class MusicPlayerTest : public SoundHelperTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first: it makes the application that the player's songs are
        // loaded through.
        SoundHelperTest::SetUp();
        for (const char* name : {"music/a.ogg", "music/b.ogg", "music/c.ogg"})
            scratch.Put(name, soundtest::ReadFixture("tone44100.ogg"));
    }
    std::string Current(const MusicPlayer& player) { return player.playlist_entry(player.current_index()); }
};

TEST_F(MusicPlayerTest, PlaysInOrderAndStartsAgainAtTheFirstEntry)
{
    // Windows line ends and a last line without one must both give clean entries, with no carriage
    // return left on the name.
    scratch.Put("list.txt", "music\\a.ogg\r\nmusic\\b.ogg\r\nmusic\\c.ogg"); // no final line break
    MusicPlayer player;
    ASSERT_TRUE(player.load_playlist("list.txt"));
    ASSERT_EQ(player.playlist_size(), 3);
    EXPECT_EQ(player.playlist_entry(0), "music\\a.ogg");
    EXPECT_EQ(player.playlist_entry(2), "music\\c.ogg");
    player.set_fadein_speed(0.5);
    player.start();
    std::vector<int> order = {player.current_index()};
    for (int i = 0; i < 3; ++i) {
        // 300 ms is past the end of a 250 ms track, so each update finds the song over and moves
        // on by one entry: 0, 1, 2 and back to 0.
        clock.Clock().AdvanceMilliseconds(300); // each track lasts a quarter of a second
        player.update();
        order.push_back(player.current_index());
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
    player.stop();
    EXPECT_EQ(player.current_song(), -1);
    player.start();
    EXPECT_EQ(player.current_index(), 0);
}

TEST_F(MusicPlayerTest, SongsFadedOutAfterStopStayLoadedUntilTheNextRunningUpdate)
{
    scratch.Put("list.txt", "music\\a.ogg\nmusic\\b.ogg\n");
    MusicPlayer player;
    ASSERT_TRUE(player.load_playlist("list.txt"));
    player.set_fadeout_speed(1.0);
    player.start();
    // The id is noted now because stop() makes current_song() -1 while the song itself is still
    // fading.
    const int first = player.current_song();
    player.stop();
    // The cast holds because SoundApp makes this very kind of music; FindSong is asked of it
    // directly.
    auto& music = static_cast<Engine::BassMusicInterface&>(*app->mMusicInterface);
    // The fade is carried out by the music interface's own updates, not by the player's.
    for (int i = 0; i < 3; ++i)
        app->mMusicInterface->Update();
    // An update of a stopped player does not clean up, so the faded song is still loaded and
    // counted.
    player.update();
    EXPECT_NE(music.FindSong(first), nullptr);
    EXPECT_EQ(player.fading_song_count(), 1);
    player.start();
    // Running again, the player drops the song that finished fading.
    player.update();
    EXPECT_EQ(music.FindSong(first), nullptr);
    EXPECT_EQ(player.fading_song_count(), 0);
}

TEST_F(MusicPlayerTest, AnUnreadablePlaylistChangesNothingAndBadEntriesAreSkippedOnePerUpdate)
{
    scratch.Put("list.txt", "music\\missing.ogg\nmusic\\b.ogg\n");
    MusicPlayer player;
    ASSERT_TRUE(player.load_playlist("list.txt"));
    player.start();
    // A playlist that cannot be read leaves path, entries and current index as they were.
    EXPECT_FALSE(player.load_playlist("nothing.txt"));
    EXPECT_EQ(player.playlist_path(), "list.txt");
    EXPECT_EQ(player.playlist_size(), 2);
    EXPECT_EQ(player.current_index(), 0);
    player.update(); // the missing entry is not playing: on to the next
    EXPECT_EQ(player.current_index(), 1);
    EXPECT_TRUE(tovak::ui::is_song_playing(player.current_song()));
    // Entry 1 is playing and the clock has not moved, so this update stays where it is.
    player.update();
    EXPECT_EQ(player.current_index(), 1);
}

TEST_F(MusicPlayerTest, ShuffleDrawsFromTheRuntimeGenerator)
{
    scratch.Put("list.txt", "music\\a.ogg\nmusic\\b.ogg\nmusic\\c.ogg\n");
    MusicPlayer player;
    ASSERT_TRUE(player.load_playlist("list.txt"));
    // In this mode each play_next picks its entry with one draw, modulo the number of entries.
    player.set_order_mode(1);
    Engine::SeedRuntimeRand(5);
    std::vector<int> expected;
    for (int i = 0; i < 4; ++i)
        expected.push_back(Engine::RuntimeRand() % 3);
    // The same seed again makes the player repeat the draws noted above. One extra draw anywhere
    // in play_next would shift the sequence.
    Engine::SeedRuntimeRand(5);
    std::vector<int> drawn;
    for (int i = 0; i < 4; ++i) {
        player.play_next();
        drawn.push_back(player.current_index());
    }
    EXPECT_EQ(drawn, expected);
    // Mode 2 has no next entry to go to: play_next leaves no current song.
    player.set_order_mode(2);
    player.play_next();
    EXPECT_EQ(player.current_song(), -1);
}

} // namespace
