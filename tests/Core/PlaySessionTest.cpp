/*
 * Checks a play session over a set of player profiles: choosing the current player, where that
 * player's saved games lie, the best results and the statistics file. The fixture provides a
 * one-chapter campaign and an empty or loaded profiles file, and each test builds a SingleSession
 * on those profiles. Making a player current is the central step, since it creates missing
 * progress, gives the save folder its name and writes the profiles file. Several tests build a
 * second session on freshly loaded data to see what really reached the disk.
 */
#include "Core/PlaySession.h"

#include "Core/AutosavePath.h"
#include "Core/Campaign.h"
#include "Core/PlayersSave.h"
#include "Core/Profiles.h"
#include "Core/ProgressCampaignPlayer.h"
#include "Core/StatsFile.h"
#include "library/MemBuf.h"
#include "library/OStream.h"
#include "library/ui/Config.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/Guid.h"
#include "platform/Paths.h"
#include "tests/Core/CoreTestSupport.h"
#include "tests/support/OwnLog.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <filesystem>
#include <map>

namespace core = tovak::brakken::core;
namespace fs = std::filesystem;
using tovak::brakken::test::read_file;
using tovak::brakken::test::TestFolder;
using tovak::brakken::test::write_file;

namespace {

// A program path ("\\" separators) on disk.
std::string disk(const std::string& path) { return platform::MapPath(path); }

// Joins the user folder without a separator, so it has to end in one already.
std::string autosave_on_disk(const std::string& user) { return disk(user + "saves\\autosave"); }

// The campaign folder is reached through a global setting, so it must be written and set before a
// session is constructed; the constructor reads the campaign and throws when it cannot.
struct SessionFixture : ::testing::Test {
    TestFolder levels;
    std::string user = tovak::brakken::test::user_data_folder();
    std::string profiles_file = user + "saves\\profiles.dat";
    core::Profiles profiles;

    void SetUp() override
    {
        write_file(levels / "campaign.xml", "<c><chapter0 background=\"bg\"/></c>");
        tovak::ui::app_config().set_value<std::string>("levels/@dir", levels.str());
        // Loading also tells the profiles which file they belong to; later calls of save() pass no
        // path.
        profiles.load(profiles_file);
    }
    // The configuration is shared by the whole program and outlives the temporary folder, so the
    // setting is put back for the tests that follow.
    void TearDown() override { tovak::ui::app_config().set_value<std::string>("levels/@dir", "data/logic/levels"); }
};

TEST_F(SessionFixture, ANewCurrentPlayerGetsProgressAndIsSaved)
{
    core::SingleSession session(profiles);
    EXPECT_EQ(session.campaign().num_chapters(), 1u);
    auto ann = boost::make_shared<core::Profile>("Ann");
    profiles.add(ann);
    session.set_current_profile(ann);
    EXPECT_TRUE(session.has_current_profile());
    EXPECT_EQ(session.last_profile_name(), "Ann");
    auto player = ann->get_property<core::CampaignPlayer>();
    ASSERT_TRUE(player);
    // A new player starts with one torch, given when the missing progress is created.
    EXPECT_EQ(player->current().items, (std::vector<core::HeldItem>{{"torch", 1}}));
    // With the name of the player's save folder (32 letters).
    EXPECT_EQ(read_file(disk(user + "saves\\profiles.dat")).size(), 1636u) << "saved at once";

    // A player with progress is left alone and nothing is saved.
    fs::remove(disk(user + "saves\\profiles.dat"));
    // The file is removed first, so that any save during the second choice of Ann would make it
    // appear again. She already has progress, and the same object must still be attached
    // afterwards.
    session.clear_current_profile();
    EXPECT_FALSE(session.has_current_profile());
    session.set_current_profile(ann);
    EXPECT_EQ(ann->get_property<core::CampaignPlayer>(), player);
    EXPECT_FALSE(fs::exists(disk(user + "saves\\profiles.dat")));

    // Logging out leaves the last name as it was.
    session.set_current_profile({});
    EXPECT_FALSE(session.has_current_profile());
    EXPECT_EQ(session.last_profile_name(), "Ann");
}

// Killed right after a level's autosave, before any later save of the players, the next start
// reads the player's folder name from the disk and finds the autosave under it.
TEST_F(SessionFixture, TheSaveFolderNameIsOnDiskBeforeAnythingIsSavedUnderIt)
{
    // A new player, and one of an older file whose folder was never named.
    auto bob = boost::make_shared<core::Profile>("Bob");
    // Progress is attached by hand and saved without making Bob current, which leaves his folder
    // name empty in the file.
    bob->set_property(boost::make_shared<core::CampaignPlayer>());
    profiles.add(bob);
    profiles.save();
    for (const char* name : {"Ann", "Bob"}) {
        SCOPED_TRACE(name);
        std::string path;
        {
            // This session ends with the block and nothing saves the profiles explicitly, so the
            // file holds just what set_current_profile wrote.
            core::SingleSession session(profiles);
            if (!profiles.contains(name))
                profiles.add(boost::make_shared<core::Profile>(name));
            session.set_current_profile(profiles.find(name));
            path = session.saved_game_path(1);
            fs::create_directories(fs::path(disk(path)).parent_path());
            write_file(disk(path), "autosave");
        }
        // Loaded anew from the file, not copied from the profiles in memory. A folder name known
        // only in memory would be replaced by a different one here, and the two paths would
        // differ.
        core::Profiles after_the_kill;
        after_the_kill.load(profiles_file);
        core::SingleSession next(after_the_kill);
        ASSERT_TRUE(after_the_kill.find(name));
        next.set_current_profile(after_the_kill.find(name));
        EXPECT_EQ(next.saved_game_path(1), path);
        EXPECT_TRUE(next.has_saved_game(1));
    }
}

// A save of the players that fails (a full disk) is logged naming the file, the previous file
// stays, and the session goes on.
TEST_F(SessionFixture, AFailedSaveOfANewPlayerKeepsThePreviousFileAndGoesOn)
{
    core::SingleSession session(profiles);
    auto ann = boost::make_shared<core::Profile>("Ann");
    profiles.add(ann);
    session.set_current_profile(ann);
    const std::string before = read_file(disk(profiles_file));
    ASSERT_FALSE(before.empty());
    std::string log;
    // The sink is a plain function pointer, so the lambda captures nothing and receives the string
    // through the context argument. It is removed before the string is read and before it goes out
    // of scope.
    platform::SetDebugSink(
        [](std::string_view text, void* context) { *static_cast<std::string*>(context) += text; }, &log);
    platform::FailWritesToFilesNamed("profiles.dat");
    auto bob = boost::make_shared<core::Profile>("Bob");
    profiles.add(bob);
    // Bob has no progress yet, so making him current triggers a save, and that save meets the
    // simulated failure. He still becomes the current player.
    EXPECT_NO_THROW(session.set_current_profile(bob));
    EXPECT_FALSE(core::save_players(profiles));
    platform::FailWritesToFilesNamed("");
    platform::SetDebugSink(nullptr, nullptr);
    EXPECT_EQ(session.current_profile(), bob);
    EXPECT_EQ(read_file(disk(profiles_file)), before);
    EXPECT_NE(log.find(TestSupport::AsLogged("Cannot save the players to " + profiles_file + ": ")), std::string::npos)
        << log;
    EXPECT_TRUE(core::save_players(profiles)) << "the next save, with room again, keeps it all";
}

TEST_F(SessionFixture, SavedGamesLieInThePlayersFolderBelowTheAutosaveFolder)
{
    core::SingleSession session(profiles);
    EXPECT_EQ(tovak::brakken::gui::autosave_path(), user + "saves\\autosave");
    // Without a current player: nothing.
    EXPECT_EQ(session.saved_game_path(3), "");
    EXPECT_FALSE(session.has_saved_game(3));
    session.delete_saved_game(3);
    session.delete_saved_games();

    platform::GuidBytes guid{};
    for (int i = 0; i < 16; ++i)
        guid[i] = static_cast<uint8_t>(i);
    // The identifier has to be supplied before Ann becomes current, because that is when her
    // folder is named.
    platform::GiveGuids({guid});
    auto ann = boost::make_shared<core::Profile>("Ann");
    profiles.add(ann);
    session.set_current_profile(ann);
    // Two characters per byte, the second being 1 throughout for these small values: byte 0 gives
    // 11, byte 8 gives 91, byte 9 gives 01 and byte 10 gives A1.
    const std::string name = "11213141516171819101A1B1C1D1E1F1";
    EXPECT_EQ(session.saved_game_path(3), user + "saves\\autosave/" + name + "/level3");
    EXPECT_FALSE(session.has_saved_game(3));
    fs::create_directories(autosave_on_disk(user) + "/" + name);
    write_file(autosave_on_disk(user) + "/" + name + "/level3", "x");
    EXPECT_TRUE(session.has_saved_game(3));

    // The single mode has a folder of its own.
    auto player = ann->get_property<core::CampaignPlayer>();
    // Mode 1 adds an S to the folder name, so a level saved in one mode is not found in the other.
    player->set_mode(1);
    EXPECT_EQ(session.saved_game_path(3), user + "saves\\autosave/" + name + "S/level3");
    EXPECT_FALSE(session.has_saved_game(3));
    player->set_mode(0);

    session.delete_saved_game(3);
    EXPECT_FALSE(session.has_saved_game(3));
    write_file(autosave_on_disk(user) + "/" + name + "/level1", "x");
    session.delete_saved_games();
    EXPECT_FALSE(fs::exists(autosave_on_disk(user) + "/" + name));
    EXPECT_TRUE(fs::exists(autosave_on_disk(user))) << "only the player's folder goes";
    // The folder is already gone, and deleting again has to pass quietly.
    session.delete_saved_games();
}

TEST_F(SessionFixture, AnIdentifierFromAFileNeverReachesOutsideTheAutosaveFolder)
{
    // A profiles file whose player identifier is "../..".
    {
        core::Profiles writer;
        writer.load(profiles_file);
        auto eve = boost::make_shared<core::Profile>("Eve");
        // Eve is never made current in this session, so her identifier is written empty. The
        // patching below relies on its length being zero.
        eve->set_property(boost::make_shared<core::CampaignPlayer>());
        writer.add(eve);
        writer.save();
    }
    std::string bytes = read_file(disk(user + "saves\\profiles.dat"));
    // The progress body follows its factory name (the second mention: the first is the map key)
    // and its length; its identifier's length lies after the version, the results count and the
    // start flag.
    const size_t name_at = bytes.find("CampaignPlayer", bytes.find("CampaignPlayer") + 1);
    ASSERT_NE(name_at, std::string::npos);
    // The factory name has 14 letters. After it come 4 bytes of body length, 1 of version, 4 of
    // results count and 1 flag, which puts the identifier's length 10 bytes further on.
    const size_t body_length_at = name_at + 14;
    const size_t identifier_at = body_length_at + 4 + 1 + 4 + 1;
    ASSERT_EQ(bytes.substr(identifier_at, 4), std::string(4, '\0'));
    // Four zero bytes become nine: the length 5, lowest byte first, and the five characters. The
    // explicit size is needed because the literal contains zero bytes.
    bytes.replace(identifier_at, 4, std::string("\x05\x00\x00\x00../..", 9));
    // The progress body and the profile body grew by 5 bytes.
    const size_t profile_length_at = 21 + 8 + 4 + 4 + 4 + 35;
    // Both enclosing lengths must grow with their content or the file would not load. Raising the
    // low byte is enough while it stays at 250 or below, as nothing is carried into the next byte.
    for (size_t at : {body_length_at, profile_length_at})
        bytes[at] = static_cast<char>(bytes[at] + 5);
    write_file(disk(user + "saves\\profiles.dat"), bytes);
    // Two levels up from the autosave folder is the user folder, so this file would be lost if the
    // identifier were followed as a path.
    write_file(disk(user + "keep.txt"), "x");

    core::Profiles loaded;
    ASSERT_TRUE(loaded.load(profiles_file));
    core::SingleSession session(loaded);
    session.set_current_profile(loaded.find("Eve"));
    const std::string path = session.saved_game_path(1);
    EXPECT_EQ(path.find(".."), std::string::npos) << path;
    // Searching backwards from position 0 can match only at the start, so this tests that the path
    // begins with the autosave folder.
    EXPECT_EQ(path.rfind(user + "saves\\autosave/", 0), 0u) << path;
    session.delete_saved_games();
    EXPECT_TRUE(fs::exists(disk(user + "keep.txt")));
    EXPECT_TRUE(fs::exists(disk(user + "saves\\profiles.dat")));
}

// Stands in for the skin's texts with a map from key to time and name. A missing key or an
// attribute other than time gives false and leaves the value alone, while text() throws for an
// unknown key, so the time has to be asked for first.
struct Skin : core::SkinTexts {
    std::map<std::string, std::pair<int, std::wstring>> texts;
    bool int_attribute(const std::string& key, const char* attribute, int& value) const override
    {
        auto it = texts.find(key);
        if (it == texts.end() || std::string(attribute) != "time")
            return false;
        value = it->second.first;
        return true;
    }
    std::wstring text(const std::string& key) const override { return texts.at(key).second; }
};

TEST_F(SessionFixture, DefaultBestResultsStopAtTheFirstMissingTime)
{
    const std::string key = "menu/best-results/default/player";
    {
        core::SingleSession session(profiles);
        Skin skin;
        // Entries are numbered from 1. With just player2 present the very first lookup fails and
        // nothing is added.
        skin.texts[key + "2"] = {10, L"Two"};
        session.add_default_best_results(skin);
        EXPECT_TRUE(session.best_results(10).empty());
    }
    core::SingleSession session(profiles);
    Skin skin;
    skin.texts[key + "1"] = {300, L"One"};
    skin.texts[key + "2"] = {200, L"Two"};
    skin.texts[key + "4"] = {100, L"Four"};
    session.add_default_best_results(skin);
    auto rows = session.best_results(10);
    // player3 is missing, so Four is not reached although its time is the best. The two others
    // come back with the shorter time first.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Two");
    EXPECT_EQ(rows[1].name, "One");
    // The result is the place counted from 1: 250 falls between 200 and 300, which makes it
    // second.
    EXPECT_EQ(session.add_best_result(core::ResultEntry("Ann", boost::make_shared<core::PlayResult>(250))), 2);
    EXPECT_TRUE(fs::exists(disk(user + "saves\\results.bin")));

    session.clear_best_results();
    EXPECT_TRUE(session.best_results(10).empty());
    core::SingleSession reread(profiles); // the file was written without them
    EXPECT_TRUE(reread.best_results(10).empty());
}

TEST_F(SessionFixture, StatisticsAndTheirFile)
{
    core::SingleSession session(profiles);
    tovak::io::MemBuf buffer;
    tovak::io::OStream out(&buffer);
    session.write_statistics(out);
    // A session without named records. The file further down adds 22 bytes to this: 271 + 22 =
    // 293.
    EXPECT_EQ(buffer.size(), 271u);

    const std::string file = tovak::brakken::statistics_file();
    EXPECT_EQ(file, user + "saves\\stats.dat");
    EXPECT_FALSE(core::load_statistics_file(session, file)) << "a first run has none";
    ASSERT_TRUE(core::save_statistics_file(session, file));
    const std::string fresh = read_file(disk(user + "saves\\stats.dat"));
    EXPECT_EQ(fresh.size(), 293u);

    session.statistics().set_start_value(9);
    session.statistics_by_name()["x"].set_start_value(3);
    ASSERT_TRUE(core::save_statistics_file(session, file));
    const std::string bytes = read_file(disk(user + "saves\\stats.dat"));
    // Tries each length short of the whole file, from 0 to one byte less, and all of them must be
    // reported as failed. A new session per cut keeps values of an earlier, longer reading from
    // hiding a mistake.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        write_file(disk(user + "saves\\stats.dat"), bytes.substr(0, cut));
        core::SingleSession reader(profiles);
        EXPECT_FALSE(core::load_statistics_file(reader, file));
        // Cut after the overall record: that record, and no named ones.
        if (cut >= 21 + 2 + 266) {
            EXPECT_EQ(reader.statistics().start_value(), 9) << cut;
            EXPECT_TRUE(reader.statistics_by_name().empty()) << cut;
        }
    }
    write_file(disk(user + "saves\\stats.dat"), bytes);
    core::SingleSession reader(profiles);
    EXPECT_TRUE(core::load_statistics_file(reader, file));
    EXPECT_EQ(reader.statistics_by_name()["x"].start_value(), 3);
}

TEST_F(SessionFixture, AnUnreadableCampaignFailsTheSession)
{
    // SetUp wrote the campaign, so it is removed before any session exists; the exception has to
    // come from the constructor itself.
    fs::remove(levels / "campaign.xml");
    EXPECT_THROW(core::SingleSession session(profiles), std::runtime_error);
}

} // namespace
