/*
 * Checks how a profile list is kept on disk: the exact bytes of a save, and what a load gives back
 * when the file is absent, cut, altered or left by a killed process. The common path is that one
 * list loads the file, gets profiles added and writes on save() or on destruction, and a second
 * list reads the result. Beside the save lie a ".bak" copy of the last whole state and a ".bad"
 * copy of a damaged file. Since ".bak" can fill gaps in a load, tests of the damaged file alone
 * delete it first.
 */
#include "Core/Profiles.h"

#include "Core/ProgressCampaignPlayer.h"
#include "Core/ResultsManager.h"
#include "tests/Core/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/make_shared.hpp>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace core = tovak::brakken::core;
using tovak::brakken::test::Bytes;
using tovak::brakken::test::new_progress_body;
using tovak::brakken::test::read_file;
using tovak::brakken::test::TestFolder;
using tovak::brakken::test::write_file;

namespace {

// These class names are part of the stored bytes: the factory name before an object's body and,
// for the player, also the property's key. Another text here fails the byte comparisons.
const char* kProfileName = "class tovak::brakken::core::Profile";
const char* kPlayerName = "class tovak::brakken::core::CampaignPlayer";

boost::shared_ptr<core::Profile> profile(const std::string& name) { return boost::make_shared<core::Profile>(name); }

// A profile holding a new player's progress.
boost::shared_ptr<core::Profile> profile_with_progress(const std::string& name)
{
    // The player is filed under its type, so get_property<CampaignPlayer>() finds it again without
    // a key being named here.
    auto result = profile(name);
    auto player = boost::make_shared<core::CampaignPlayer>();
    player->init_new_player();
    result->set_property(player);
    return result;
}

std::vector<std::string> names(const core::Profiles& list)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < list.size(); ++i)
        out.push_back(list.at(i)->name());
    return out;
}

struct ProfilesFixture : ::testing::Test {
    // folder must stand before file: members are built in the order of declaration, and the path
    // is made from folder.
    TestFolder folder;
    std::string file = folder / "saves/profiles.dat";

    // Saves the named profiles (no properties) and answers the file's bytes.
    std::string saved(const std::vector<std::string>& list)
    {
        core::Profiles profiles;
        // save() takes no path, so load() has to come first even when there is no file yet; it
        // ties the list to this path.
        profiles.load(file);
        for (const std::string& name : list)
            profiles.add(profile(name));
        profiles.save();
        // Read while the list is still alive, so these are the bytes save() wrote and not those of
        // the destructor.
        return read_file(file);
    }
    std::vector<std::string> loaded(bool* whole = nullptr)
    {
        core::Profiles profiles;
        bool all = profiles.load(file);
        // The answer of load() is false for a missing or damaged file, yet the names returned with
        // it need not be empty.
        if (whole)
            *whole = all;
        return names(profiles);
    }
};

TEST_F(ProfilesFixture, OneProfileWithoutPropertiesIsTheDocumentedBytes)
{
    Bytes body;
    // The name is stored as its length and its characters, then comes the number of properties:
    // with the leading zero 4 + (4 + 3) + 4 = 15 bytes.
    body.i32(0).text("Ann").i32(0);
    Bytes expected;
    expected.header().i32(0).i32(1).new_object(2, kProfileName, body.data).count_block(3);
    EXPECT_EQ(saved({"Ann"}), expected.data);
    // Pins the expected bytes themselves: if the helper and the writer changed in the same way,
    // the comparison above would still pass.
    EXPECT_EQ(expected.data.size(), 119u);
}

TEST_F(ProfilesFixture, AProfileWithProgressIsTheDocumentedBytes)
{
    {
        // There is no save() in this block. The list is written by its destructor, so the block
        // has to end before the file is read.
        core::Profiles profiles;
        profiles.load(file);
        profiles.add(profile_with_progress("Ann"));
    }
    Bytes body;
    body.i32(0).text("Ann").i32(1).text(kPlayerName);
    // The property is its key, written above, followed by the player object nested in the
    // profile's body. The profile has identity 2, so the player gets 3.
    body.new_object(3, kPlayerName, new_progress_body(3)).count_block(4);
    Bytes expected;
    expected.header().i32(0).i32(1).new_object(2, kProfileName, body.data).count_block(5, 3);
    const std::string bytes = read_file(file);
    EXPECT_EQ(bytes.size(), 1604u);
    EXPECT_EQ(bytes, expected.data) << "the list saves itself when it goes";
    core::Profiles again;
    EXPECT_TRUE(again.load(file));
    ASSERT_EQ(again.size(), 1u);
    auto player = again.at(0)->get_property<core::CampaignPlayer>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->current().items.size(), 1u);
}

TEST_F(ProfilesFixture, ListOperations)
{
    core::Profiles profiles;
    // A missing file answers false but leaves an empty list that can be used and saved.
    EXPECT_FALSE(profiles.load(file)) << "no file";
    EXPECT_TRUE(profiles.empty());
    for (const char* name : {"A", "B", "C", "a", "A"})
        profiles.add(profile(name));
    // Five adds give four entries: the second "A" is refused because the name is taken, while "a"
    // counts as another name.
    EXPECT_EQ(names(profiles), (std::vector<std::string>{"A", "B", "C", "a"})) << "names are case-sensitive";
    // Four entries have the places 0 to 3; a place beyond them answers an empty pointer.
    EXPECT_FALSE(profiles.at(4));
    EXPECT_FALSE(profiles.find("b"));
    profiles.remove(3);
    // The last entry moves into the gap. From A, B, C, a the first call leaves A, B, C, and
    // removing place 0 puts C there: C, B. A place remembered from before a remove() may therefore
    // mean another profile.
    profiles.remove(0);
    EXPECT_EQ(names(profiles), (std::vector<std::string>{"C", "B"}));
}

TEST_F(ProfilesFixture, ASharedPropertyIsStoredOnceAndReadBackShared)
{
    {
        core::Profiles profiles;
        profiles.load(file);
        auto player = boost::make_shared<core::CampaignPlayer>();
        auto a = profile("A");
        auto b = profile("B");
        a->set_property(player);
        b->set_property(player);
        profiles.add(a);
        profiles.add(b);
    }
    const std::string bytes = read_file(file);
    size_t mentions = 0;
    for (size_t at = bytes.find(kPlayerName); at != std::string::npos; at = bytes.find(kPlayerName, at + 1))
        ++mentions;
    EXPECT_EQ(mentions, 3u) << "two keys, and the factory name of the one progress body";
    core::Profiles profiles;
    EXPECT_TRUE(profiles.load(file));
    ASSERT_EQ(profiles.size(), 2u);
    // Compares the pointers, not the contents: after loading, both profiles must hold the same
    // object, as they did before the save.
    EXPECT_EQ(
        profiles.at(0)->get_property<core::CampaignPlayer>(), profiles.at(1)->get_property<core::CampaignPlayer>());
    // Two empty pointers would also pass the comparison above.
    EXPECT_TRUE(profiles.at(0)->get_property<core::CampaignPlayer>());
}

TEST_F(ProfilesFixture, ACutFileKeepsTheProfilesBeforeTheCutAndIsKeptAsBad)
{
    const std::string bytes = saved({"A", "B", "C"});
    // Cut in the middle of the third profile's body.
    const std::string cut = bytes.substr(0, bytes.size() - 30);
    // With the backup in place C would be filled in from it, and the test would not show what the
    // cut file alone yields.
    std::filesystem::remove(file + ".bak");
    write_file(file, cut);
    bool whole = true;
    EXPECT_EQ(loaded(&whole), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(whole);
    EXPECT_EQ(read_file(file + ".bad"), cut) << "the damaged file is kept byte for byte";
}

TEST_F(ProfilesFixture, ProfilesLostToDamageComeBackFromTheLastWholeFile)
{
    const std::string bytes = saved({"A", "B", "C"});
    EXPECT_EQ(loaded(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(read_file(file + ".bak"), bytes) << "a whole load keeps a copy";
    // Damage inside B's body: B's name length becomes huge.
    std::string damaged = bytes;
    // Looks for B's stored name: the length 1 as four bytes, lowest first, then the letter. The
    // size 5 is needed because the text holds zero bytes, where a plain C string would end.
    const size_t b_name = damaged.find(std::string("\x01\x00\x00\x00"
                                                   "B",
        5));
    ASSERT_NE(b_name, std::string::npos);
    // Offset 3 is the highest byte of the length, so 1 becomes 0x7F000001, or 2130706433, far more
    // than the file holds. B can then come only from the backup.
    damaged[b_name + 3] = '\x7F';
    write_file(file, damaged);
    {
        core::Profiles profiles;
        EXPECT_FALSE(profiles.load(file));
        EXPECT_EQ(names(profiles), (std::vector<std::string>{"A", "B", "C"}));
    }
    EXPECT_EQ(read_file(file + ".bad"), damaged);
    EXPECT_EQ(loaded(), (std::vector<std::string>{"A", "B", "C"})) << "the next save keeps every player";
}

TEST_F(ProfilesFixture, APlayerRemovedAndSavedStaysRemovedWhenTheFileIsLaterDamaged)
{
    saved({"A", "B", "C"});
    {
        core::Profiles profiles;
        ASSERT_TRUE(profiles.load(file));
        // Place 1 is B. The save that follows must renew the backup too, or the older copy would
        // bring B back after the damage below.
        profiles.remove(1);
        profiles.save();
    }
    const std::string bytes = read_file(file);
    EXPECT_EQ(read_file(file + ".bak"), bytes) << "the backup is the last good save";
    write_file(file, bytes.substr(0, bytes.size() - 30));
    std::vector<std::string> back = loaded();
    // Sorted because the test asks who comes back, not in which order.
    std::sort(back.begin(), back.end());
    EXPECT_EQ(back, (std::vector<std::string>{"A", "C"}));
}

TEST_F(ProfilesFixture, BytesAfterACompleteListAreIgnored)
{
    const std::string bytes = saved({"A", "B"});
    // Without a backup the names below must come from the file itself.
    std::filesystem::remove(file + ".bak");
    write_file(file, bytes + "x");
    bool whole = false;
    EXPECT_EQ(loaded(&whole), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(whole);
    EXPECT_FALSE(std::filesystem::exists(file + ".bad"));
}

// A whole load leaves a backup that already holds the file's bytes as it is (not written again),
// and replaces one that differs.
TEST_F(ProfilesFixture, AWholeLoadRewritesOnlyABackupThatDiffers)
{
    const std::string bytes = saved({"A", "B"});
    const std::string backup = file + ".bak";
    // A time a day back marks the backup. Writing the same bytes again would leave the contents
    // equal but give it a present time.
    const auto long_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(backup, long_ago);
    EXPECT_EQ(loaded(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(read_file(backup), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(backup), long_ago) << "the same bytes are not written again";

    write_file(backup, bytes.substr(0, bytes.size() - 1));
    // The time is set after the write, since writing the file changes it.
    std::filesystem::last_write_time(backup, long_ago);
    EXPECT_EQ(loaded(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(read_file(backup), bytes) << "a stale backup is replaced";
    EXPECT_NE(std::filesystem::last_write_time(backup), long_ago);
}

// Two players, the first with progress holding a level result; loads a changed copy of the file
// without saving it again.
struct DamagedProfilesFixture : ProfilesFixture {
    std::string bytes;
    void SetUp() override
    {
        {
            core::Profiles profiles;
            profiles.load(file);
            auto a = profile_with_progress("A");
            a->get_property<core::CampaignPlayer>()->set_level_result(
                core::LevelID(0, 0, 0), boost::make_shared<core::PlayResult>(5));
            profiles.add(a);
            profiles.add(profile("B"));
        }
        // Stands after the block, because the list reaches the disk when its destructor runs.
        bytes = read_file(file);
    }
    void load_only(const std::string& data)
    {
        // A backup would fill in what the damage took and hide what the reader makes of the file
        // alone.
        std::filesystem::remove(file + ".bak");
        write_file(file, data);
        core::Profiles profiles;
        profiles.load(file);
        // Damage may lose profiles but must not add to the two that were saved.
        EXPECT_LE(profiles.size(), 2u);
    }
};

TEST_F(DamagedProfilesFixture, EveryCutLoadsWithoutCrash)
{
    // Runs from the empty file to one byte short of the whole one.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        load_only(bytes.substr(0, cut));
}

TEST_F(DamagedProfilesFixture, EveryChangedByteLoadsWithoutCrash)
{
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::string changed = bytes;
        // XOR with a non-zero value alters the byte whatever it held; 0x00 becomes 0x5A. The copy
        // is taken afresh each time, so exactly one byte differs.
        changed[at] = static_cast<char>(changed[at] ^ 0x5A);
        load_only(changed);
    }
}

TEST_F(ProfilesFixture, AnAbandonedSaveLeavesTheFileAsItWas)
{
    const std::string before = saved({"A", "B"});
    core::Profiles profiles;
    profiles.load(file);
    // The 400 characters alone exceed the 100 bytes of room granted below, so the save has to
    // fail.
    profiles.add(profile(std::string(400, 'x')));
    {
        // The limit ends with this block. The checks after it run while the list still lives,
        // before its destructor can write the file.
        tovak::brakken::test::FileSizeLimit limit(before.size() + 100);
        EXPECT_ANY_THROW(profiles.save());
    }
    EXPECT_EQ(read_file(file), before);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "saves"))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(ProfilesFixture, AFailedSaveAtDestructionIsLoggedNotRaised)
{
    saved({"A"});
    // Held by pointer so that reset() runs the destructor inside the checked statement, with the
    // limit still in force.
    auto profiles = std::make_unique<core::Profiles>();
    profiles->load(file);
    profiles->add(profile(std::string(400, 'x')));
    tovak::brakken::test::FileSizeLimit limit(200);
    EXPECT_NO_THROW(profiles.reset());
}

// A child saves in a loop and is killed at random instants: what it leaves always loads whole.
TEST_F(ProfilesFixture, KilledWhileSavingLeavesWholeFiles)
{
    const std::string results = folder / "saves/results.bin";
    saved({"seed"});
    {
        core::ResultsManager store(results, 10);
        store.add("k", core::ResultEntry("seed", boost::make_shared<core::PlayResult>(1)));
    }
    // The fixed seed repeats the same waits in each run, though the point the child has reached
    // still varies.
    std::mt19937 random(12345);
    size_t most = 0;
    for (int round = 0; round < 10; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never returns into the test runner: it saves until it is killed.
            try {
                core::Profiles profiles;
                profiles.load(file);
                core::ResultsManager store(results, 10);
                for (int i = 0;; ++i) {
                    // Round and counter make the name new. A repeated name would be refused and
                    // the list would stop growing.
                    profiles.add(profile("p" + std::to_string(round) + "-" + std::to_string(i)));
                    profiles.save();
                    // add() writes the results file by itself, so the signal can strike during a
                    // write of either file.
                    store.add("k", core::ResultEntry("r", boost::make_shared<core::PlayResult>(i)));
                }
            } catch (...) {
            }
            // Leaves without the exit handlers and static destructors inherited from the test
            // runner. Status 1 is no death by signal, so the parent's check reports it.
            _exit(1);
        }
        // Waits from 0.1 to just under 0.6 seconds.
        std::this_thread::sleep_for(std::chrono::microseconds(100000 + random() % 500000));
        kill(child, SIGKILL);
        int status = 0;
        // Once this returns the child is gone, so nothing writes to the files while the parent
        // loads them.
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
        core::Profiles profiles;
        EXPECT_TRUE(profiles.load(file)) << round;
        EXPECT_TRUE(profiles.contains("seed"));
        most = std::max(most, profiles.size());
        core::ResultsManager store(results, 10);
        EXPECT_TRUE(store.load()) << round;
    }
    // "seed" counts for one, so four entries mean that three profiles from the children reached
    // the disk. Without this check, children killed before their first save would pass.
    EXPECT_GT(most, 3u) << "the children did save";
}

} // namespace
