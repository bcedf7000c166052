// The statistics file the application reads at start and writes at the end, and the options
// model behind the options screen.
#include "Core/PlaySession.h"
#include "Core/Profile.h"
#include "Core/Profiles.h"
#include "gui/screens/OptionsModel.h"
#include "gui/screens/PlayerScreens.h"
#include "library/ui/Config.h"
#include "platform/FileSystem.h"
#include "tests/game/GameAppFixture.h"

#include <filesystem>

namespace gametest {
namespace {

class StatisticsTest : public GameAppTest {
protected:
    std::string stats_file() const { return save_folder() + "saves/stats.dat"; }
    // Fetched anew on each call, because the tests end and restart the application; a reference
    // kept across app.reset() would belong to the old run.
    tovak::brakken::core::Session& session() const { return controller().session(); }
};

TEST_F(StatisticsTest, TheFirstRunWritesAClearedRecordAndNoNamedOnes)
{
    start();
    // The statistics are written when the application ends, so the file can be read only after
    // this.
    app.reset();
    const std::string bytes = platform::test::Slurp(stats_file());
    // The stream header, the file's and the session's version bytes, the cleared record (266
    // bytes) and no named records.
    const std::string expected = std::string("tovak::io::Stream\x02\0\0\0", 21) + std::string(1 + 1 + 266 + 4, '\0');
    EXPECT_EQ(bytes, expected);
    // 21 header bytes + 2 version bytes + 266 for the record + 4 for the count of named records =
    // 293, the size the later tests use for a file without named records.
    EXPECT_EQ(bytes.size(), 293u);
}

TEST_F(StatisticsTest, AFileCutAfterTheOverallRecordGivesThatRecordAndNoNamedOnes)
{
    start();
    session().statistics().set_start_value(7);
    session().statistics_by_name()["chapter1"].set_start_value(3);
    app.reset();
    const std::string whole = platform::test::Slurp(stats_file());
    // More than 293 bytes proves that the named record was written, so the cut below really takes
    // something away.
    ASSERT_GT(whole.size(), 293u);
    // The cut falls at byte 289, just before the four-byte count, so the reader finds no count at
    // all rather than a count of zero. The temporary stream closes at the end of this statement,
    // before the next start reads the file.
    std::ofstream(stats_file(), std::ios::binary | std::ios::trunc) << whole.substr(0, 21 + 2 + 266);

    start();
    EXPECT_EQ(session().statistics().start_value(), 7);
    EXPECT_TRUE(session().statistics_by_name().empty());
}

// Whatever lies in the file, the game starts, and its end writes a sound file again.
TEST_F(StatisticsTest, ADamagedFileStillLetsTheGameStartAndIsWrittenAnewAtTheEnd)
{
    // The explicit length keeps the three zero bytes at the end, which a plain literal would lose;
    // 17 characters of name and 4 more bytes make 21.
    const std::string header("tovak::io::Stream\x02\0\0\0", 21);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"the header alone", header},
        {"not a stream", std::string(600, '\xA5')},
        {"a record cut short", header + std::string(2 + 100, '\0')},
        {"a huge count of named records", header + std::string(2 + 266, '\0') + "\xFF\xFF\xFF\x7F" + "\x05\0\0\0abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No run has come before the first case, so the folder may not exist yet, and opening the
        // stream would not create it.
        std::filesystem::create_directories(save_folder() + "saves");
        std::ofstream(stats_file(), std::ios::binary | std::ios::trunc) << c.bytes;
        configure({{"debug/@skip_logo", "true"}});
        start();
        EXPECT_TRUE(step_until_top<tovak::brakken::gui::NewPlayerScreen>());
        EXPECT_TRUE(session().statistics_by_name().empty());
        app.reset();
        // 293 bytes is the size with no named records, so nothing of the damaged content has
        // lengthened the new file.
        EXPECT_EQ(platform::test::Slurp(stats_file()).size(), 293u);
    }
}

// A count larger than the records that follow it keeps every record read whole before the end.
TEST_F(StatisticsTest, ADamagedCountKeepsTheRecordsReadWholeBeforeTheDamage)
{
    start();
    session().statistics_by_name()["chapter1"].set_start_value(3);
    session().statistics_by_name()["chapter2"].set_start_value(4);
    app.reset();
    const std::string whole = platform::test::Slurp(stats_file());
    // The count follows the header, the two version bytes and the overall record, at offset 289.
    const size_t count_at = 21 + 2 + 266;
    ASSERT_EQ(whole.substr(count_at, 4), std::string("\x02\0\0\0", 4));
    // Two records are present, so even the smallest count, 3, asks for one too many; the largest
    // is the highest signed 32-bit value.
    for (const uint32_t count : {3u, 550u, 1000000u, 0x7FFFFFFFu}) {
        SCOPED_TRACE(count);
        // Each pass damages a fresh copy of the sound file, since ending the application rewrites
        // the one on disk.
        std::string damaged = whole;
        // The count is stored low byte first: 550 is 0x226 and becomes 26 02 00 00.
        for (int i = 0; i < 4; ++i)
            damaged[count_at + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
        std::ofstream(stats_file(), std::ios::binary | std::ios::trunc) << damaged;
        start();
        // The size is checked before the lookups because operator[] adds a missing name and would
        // hide a lost record.
        EXPECT_EQ(session().statistics_by_name().size(), 2u);
        EXPECT_EQ(session().statistics_by_name()["chapter1"].start_value(), 3);
        EXPECT_EQ(session().statistics_by_name()["chapter2"].start_value(), 4);
        app.reset();
    }
}

TEST_F(StatisticsTest, AFailedSaveLeavesTheOldFileAndTheShutdownGoesOn)
{
    start();
    app.reset();
    const std::string old = platform::test::Slurp(stats_file());

    start();
    // This makes the new statistics differ from the saved ones, so an unchanged file shows that
    // the save failed without touching it.
    session().statistics().set_start_value(9);
    auto ann = boost::shared_ptr<tovak::brakken::core::Profile>(new tovak::brakken::core::Profile("Ann"));
    // Ann is added in this run alone, so finding her in profiles.dat proves that the shutdown went
    // past the failed write.
    app->profiles().add(ann);
    // Set after the start, so that the failure strikes the writes made at shutdown; profiles.dat
    // has another name and can still be written.
    platform::FailWritesToFilesNamed("stats.dat");
    app.reset();
    platform::FailWritesToFilesNamed("");

    EXPECT_EQ(platform::test::Slurp(stats_file()), old);
    tovak::brakken::core::Profiles saved;
    ASSERT_TRUE(saved.load(save_folder() + "saves/profiles.dat"));
    EXPECT_TRUE(saved.contains("Ann")) << "the players are saved after the failed statistics";
}

// The screen mode switches the options ask for.
class CountingApp : public TestGameApp {
public:
    using GameApp::SwitchScreenMode;
    // Counts the request before passing it on, whether or not the mode really changes.
    void SwitchScreenMode(bool windowed, bool use_3d, bool force) override
    {
        ++switches;
        TestGameApp::SwitchScreenMode(windowed, use_3d, force);
    }
    int switches = 0;
};

TEST_F(StatisticsTest, TheOptionsModelCompletesABareStoreWithTheOptionsDefaults)
{
    start();
    tovak::ui::Config& store = tovak::ui::user_config();
    // Loading a file that does not exist empties the store, which the next line makes sure of; the
    // values below can then come only from the model's constructor.
    store.load(program() / "no-such-store.xml");
    ASSERT_TRUE(store.elements().empty());
    tovak::brakken::gui::OptionsModel model(screens());
    // Each fallback differs from the expected default (false against true, 0 against 50), so a
    // value missing from the store fails the check.
    EXPECT_TRUE(store.value<bool>("screen/@full_screen", false));
    EXPECT_TRUE(store.value<bool>("screen/@acceleration_3d", false));
    EXPECT_TRUE(store.value<bool>("screen/@custom_cursors", false));
    EXPECT_EQ(store.value<int>("sound/@volume", 0), 50);
    EXPECT_EQ(store.value<int>("music/@volume", 0), 50);
    EXPECT_EQ(model.music_volume(), 50);
}

TEST_F(StatisticsTest, OnlyA3DOrFullScreenChangeSwitchesTheScreenMode)
{
    start("", std::make_unique<CountingApp>());
    // The cast holds because this test handed its own CountingApp to start().
    auto& counting = static_cast<CountingApp&>(*app);
    tovak::brakken::gui::OptionsModel model(screens());
    // Any switches made during the start are not part of the test.
    counting.switches = 0;
    // Flipping the current value makes a real change whatever the store held at the start.
    model.set_custom_cursors(!model.custom_cursors());
    model.apply();
    EXPECT_EQ(counting.switches, 0) << "custom cursors alone";
    model.set_acceleration_3d(!model.acceleration_3d());
    model.apply();
    EXPECT_EQ(counting.switches, 1) << "3-D alone";
    // A second apply with the same values asks for no switch, so the model compares with what was
    // last applied, not with the values it began with.
    model.apply();
    EXPECT_EQ(counting.switches, 1) << "nothing changed";
    model.set_full_screen(!model.full_screen());
    model.apply();
    EXPECT_EQ(counting.switches, 2) << "full screen";
    EXPECT_EQ(tovak::ui::user_config().value<bool>("screen/@full_screen", false), model.full_screen());
}

} // namespace
} // namespace gametest
