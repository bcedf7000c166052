/*
 * Checks a player's progress as a record in memory and as stored bytes. The helpers give two ways
 * in and out: body_of() and read() handle the bare body, while read_body() and round_trip() go
 * through the stream's object reader, which expects an object record around it. Comparing whole
 * bodies also serves as a test of equality, so a field without a check of its own is still
 * covered. Further tests fix the rules for level tables, resume points, identifiers and reset(),
 * and the last one feeds damaged bytes to the reader.
 */
#include "Core/ProgressCampaignPlayer.h"
#include "library/FileStreams.h"
#include "library/IStream.h"
#include "library/MemBuf.h"
#include "library/OStream.h"
#include "platform/Guid.h"
#include "tests/Core/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

namespace core = tovak::brakken::core;
namespace io = tovak::io;
using core::CampaignPlayer;
using core::LevelID;
using tovak::brakken::test::Bytes;
using tovak::brakken::test::new_progress_body;

namespace {

// Gives the body as write() produces it, without the identity and factory name that write_object()
// puts before it.
std::string body_of(const CampaignPlayer& player)
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    player.write(out);
    return std::string(buffer.data(), buffer.size());
}

// Reads a body through the stream's object reader, as a profiles file holds it.
boost::shared_ptr<CampaignPlayer> read_body(const std::string& body, bool* good = nullptr)
{
    io::MemBuf buffer;
    // The object reader finds the class by its factory name, so the bare body is wrapped in a
    // record of identity 2 first.
    std::string bytes = Bytes().new_object(2, "class tovak::brakken::core::CampaignPlayer", body).data;
    buffer.sputn(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    io::IStream in(&buffer);
    // With exceptions off, bad input shows in the stream's state, which good passes on, instead of
    // leaving this function as an exception.
    in.exceptions(0);
    io::Object* object = in.read_object();
    if (good)
        *good = in.good();
    // The caller becomes the owner. The pointer is empty when the reader gave no object or one of
    // another class.
    return boost::shared_ptr<CampaignPlayer>(dynamic_cast<CampaignPlayer*>(object));
}

// Writes the player as an object and reads it back.
boost::shared_ptr<CampaignPlayer> round_trip(const CampaignPlayer& player)
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    // Writing as an object adds the class name that read_object() needs; body_of() would not do
    // here.
    out.write_object(&player);
    io::IStream in(&buffer);
    return boost::shared_ptr<CampaignPlayer>(dynamic_cast<CampaignPlayer*>(in.read_object()));
}

CampaignPlayer new_player()
{
    CampaignPlayer player;
    player.init_new_player();
    return player;
}

TEST(LevelID, TextAndBytes)
{
    LevelID id(1, 2, 3);
    EXPECT_EQ(id.to_string(), "1-2-3");
    io::MemBuf buffer;
    io::OStream out(&buffer);
    id.write(out);
    // The three numbers are stored in the order of the constructor, four bytes each, without a
    // length or version.
    EXPECT_EQ(std::string(buffer.data(), buffer.size()), Bytes().i32(1).i32(2).i32(3).data);
}

TEST(CampaignPlayer, NewPlayerBodyIsTheDocumentedBytes)
{
    const std::string body = body_of(new_player());
    EXPECT_EQ(body.size(), 1365u);
    EXPECT_EQ(body, new_progress_body(3));
    // The mode record's counters (1, 2, 3) are stored second, first, third.
    CampaignPlayer player;
    // Three different values are needed: with equal ones, a changed order in the file would go
    // unnoticed. counter1 is written first, then counter0, then counter2, which gives 2, 1, 3.
    player.mode_record(0).counter0 = 1;
    player.mode_record(0).counter1 = 2;
    player.mode_record(0).counter2 = 3;
    const std::string counters = Bytes().i32(2).i32(1).i32(3).data;
    EXPECT_NE(body_of(player).find(counters), std::string::npos);
}

TEST(CampaignPlayer, OlderVersionsReadWithTheLaterFieldsCleared)
{
    struct Case {
        int version;
        size_t size;
    };
    // The sizes show what a later version adds when its fields are empty: 16 bytes from 0 to 1,
    // then 4 bytes for each of the next two steps, 1341 + 16 + 4 + 4 = 1365.
    for (const Case c : {Case{0, 1341}, Case{1, 1357}, Case{2, 1361}, Case{3, 1365}}) {
        SCOPED_TRACE(c.version);
        std::string body = new_progress_body(c.version);
        ASSERT_EQ(body.size(), c.size);
        bool good = false;
        auto player = read_body(body, &good);
        ASSERT_TRUE(player);
        EXPECT_TRUE(good);
        // Read over a player that has them, the later fields are cleared too.
        player->set_group_level_value(LevelID(1, 1, 1), 2);
        player->set_lesson_shown(3);
        player->add_name("river");
        // Here the bare body goes straight to read() on an existing player. What an older body
        // does not mention must be cleared by read(); otherwise the point, lesson and name set
        // above would survive.
        io::MemBuf buffer;
        buffer.sputn(body.data(), static_cast<std::streamsize>(body.size()));
        io::IStream in(&buffer);
        player->read(in);
        EXPECT_TRUE(in.good());
        EXPECT_TRUE(player->resume_points().empty());
        EXPECT_TRUE(player->lessons_shown().empty());
        EXPECT_TRUE(player->names().empty());
        EXPECT_EQ(player->resume_group(), LevelID());
        ASSERT_EQ(player->current().items.size(), 1u);
        EXPECT_EQ(player->current().items[0].name, "torch");
        // The version read is not kept: the player is written in the newest form, with the later
        // fields empty. That gives the same bytes as a new player.
        EXPECT_EQ(body_of(*player), new_progress_body(3)) << "written back as version 3";
    }
}

TEST(CampaignPlayer, FullRecordRoundTrips)
{
    CampaignPlayer player = new_player();
    player.set_level_result(LevelID(0, 1, 2), boost::make_shared<core::PlayResult>(30));
    // level_value() answers a reference into the table, so the sum is stored. An untouched level
    // starts at 0, hence the 4.5 expected below.
    player.level_value(LevelID(0, 1, 2)) += 4.5f;
    player.set_group_level_value(LevelID(0, 1, 1), 3);
    player.set_lesson_shown(4);
    player.add_name("river");
    player.set_level_finished(true);
    player.set_level_handover(5, 6);
    player.mode_statistics(1).add_play_time(3.0f);
    // The first call gives the player its identifier. It has to happen before the round trip, or
    // the copy would be written without one.
    player.save_name();
    auto read = round_trip(player);
    ASSERT_TRUE(read);
    // Covers the fields that have no check of their own below, such as the play time and the
    // finish mark.
    EXPECT_EQ(body_of(*read), body_of(player));
    EXPECT_TRUE(read->is_level_passed(LevelID(0, 1, 2)));
    EXPECT_FLOAT_EQ(read->level_value(LevelID(0, 1, 2)), 4.5f);
    EXPECT_EQ(read->group_level_value(LevelID(0, 1, 1)), 3);
    EXPECT_TRUE(read->is_lesson_shown(4));
    EXPECT_FALSE(read->is_lesson_shown(3));
    EXPECT_TRUE(read->has_name("river"));
    EXPECT_EQ(read->identifier(), player.identifier());
}

TEST(CampaignPlayer, LevelTablesAndResults)
{
    // Looking up a level is not a pure read: asking for 2-3-4 grows the tables to 3 groups at the
    // top, and to 5 levels in the place asked for. The written body changes with them.
    CampaignPlayer player = new_player();
    // Far beyond the tables: unplayed, and the tables grow.
    EXPECT_FALSE(player.is_level_passed(LevelID(2, 3, 4)));
    ASSERT_EQ(player.levels().size(), 3u);
    EXPECT_EQ(player.levels()[2][3].size(), 5u);
    EXPECT_NE(body_of(player), new_progress_body(3));

    const LevelID level(0, 0, 1);
    player.set_level_result(level, boost::make_shared<core::PlayResult>(50));
    player.set_level_result(level, boost::make_shared<core::PlayResult>(60));
    EXPECT_EQ(static_cast<core::PlayResult&>(*player.level_result(level)).value(), 50) << "a worse result is not kept";
    EXPECT_TRUE(player.is_level_passed(level));
    auto equal = boost::make_shared<core::PlayResult>(50);
    player.set_level_result(level, equal);
    // Compares pointers, since both results hold 50 and their values could not tell which one was
    // kept.
    EXPECT_NE(player.level_result(level), equal) << "an equal time keeps the old result";
    player.set_level_result(level, boost::make_shared<core::PlayResult>(40));
    EXPECT_EQ(static_cast<core::PlayResult&>(*player.level_result(level)).value(), 40);

    // A negative or huge index reads as unplayed and changes nothing.
    const std::string before = body_of(player);
    // 1 << 30 is 1073741824. Growing the tables that far for one lookup would exhaust memory, so
    // such an index must be turned away like a negative one.
    for (const LevelID& bad : {LevelID(-1, 0, 0), LevelID(0, 0, -1), LevelID(0, 1 << 30, 0)}) {
        EXPECT_FALSE(player.is_level_passed(bad));
        player.set_level_result(bad, boost::make_shared<core::PlayResult>(1));
        // The reference returned for a bad level must lead outside the stored tables, for the sum
        // must not show up in the body compared below.
        player.level_value(bad) += 3.0f;
        player.reset_level(bad);
        player.set_group_level_value(bad, 2);
        EXPECT_EQ(player.group_level_value(bad), 0);
    }
    EXPECT_EQ(body_of(player), before);
}

TEST(CampaignPlayer, ResumePointsBelongToOneGroup)
{
    CampaignPlayer player;
    // The first two numbers name the group and the third the level in it. A level without a point
    // reads as 0, as does one of a group other than the current one.
    player.set_group_level_value(LevelID(0, 0, 2), 3);
    EXPECT_EQ(player.group_level_value(LevelID(0, 0, 2)), 3);
    EXPECT_EQ(player.group_level_value(LevelID(0, 0, 7)), 0);
    EXPECT_EQ(player.group_level_value(LevelID(0, 1, 2)), 0) << "another group";
    // Setting a point in group 0-1 makes it the current group. The 3 held for level 2 of group 0-0
    // goes, and the list is just {1}.
    player.set_group_level_value(LevelID(0, 1, 0), 1);
    EXPECT_EQ(player.resume_group(), LevelID(0, 1, 0));
    EXPECT_EQ(player.resume_points(), std::vector<int32_t>{1}) << "the old group's points are dropped";
    player.set_level_result(LevelID(0, 1, 0), boost::make_shared<core::PlayResult>(1));
    // Takes back both the passed mark and the resume point, which was 1.
    player.reset_level(LevelID(0, 1, 0));
    EXPECT_FALSE(player.is_level_passed(LevelID(0, 1, 0)));
    EXPECT_EQ(player.group_level_value(LevelID(0, 1, 0)), 0);
}

TEST(CampaignPlayer, SingleModeKeepsNoFinishMarkAndHasItsOwnSaveName)
{
    // Supplies the bytes for the identifier, so that the save name is known beforehand.
    platform::GiveGuids({platform::GuidBytes{1}});
    CampaignPlayer player;
    player.set_mode(1);
    // In mode 1 the finish mark and the handover are ignored without an error; the same call works
    // again in mode 0 below.
    player.set_level_finished(true);
    player.set_level_handover(3, 4);
    EXPECT_FALSE(player.is_level_finished());
    EXPECT_EQ(player.level_handover(), std::make_pair(0, 0));
    const std::string single = player.save_name();
    EXPECT_EQ(single, "21111111111111111111111111111111S");
    player.set_mode(0);
    // The identifier made in mode 1 stays in use; the modes differ just by the "S" at the end.
    EXPECT_EQ(player.save_name(), "21111111111111111111111111111111");
    player.set_level_finished(true);
    EXPECT_TRUE(player.is_level_finished());
}

TEST(CampaignPlayer, IdentifierDigits)
{
    platform::GuidBytes bytes;
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<uint8_t>(i);
    // A byte is written with its low half first. The digits 0 to 8 appear one higher, 9 appears as
    // 0, and A to F stay: byte 0x01 gives "21", 0x09 gives "01" and 0x0A gives "A1".
    EXPECT_EQ(CampaignPlayer::format_identifier(bytes), "11213141516171819101A1B1C1D1E1F1");
    EXPECT_TRUE(CampaignPlayer::is_valid_identifier("11213141516171819101A1B1C1D1E1F1"));
    // Refused in turn: the empty text, a path, 31 characters, small letters, and 33 characters
    // with a slash at the end.
    for (const char* bad : {"", "../x", "11213141516171819101A1B1C1D1E1F", "11213141516171819101a1b1c1d1e1f1",
             "11213141516171819101A1B1C1D1E1F/"})
        EXPECT_FALSE(CampaignPlayer::is_valid_identifier(bad)) << bad;
}

TEST(CampaignPlayer, AnIdentifierFromAFileThatIsNoIdentifierIsReplaced)
{
    auto player = read_body(new_progress_body(3, "../x"));
    ASSERT_TRUE(player);
    // Reading drops the unusable text but keeps the player; save_name() then makes a new
    // identifier from the next supplied bytes.
    EXPECT_TRUE(player->identifier().empty());
    platform::GiveGuids({platform::GuidBytes{}});
    EXPECT_EQ(player->save_name(), std::string(32, '1'));
    auto kept = read_body(new_progress_body(3, "11213141516171819101A1B1C1D1E1F1"));
    EXPECT_EQ(kept->save_name(), "11213141516171819101A1B1C1D1E1F1");
}

TEST(CampaignPlayer, ResetKeepsResultsLessonsAndIdentifier)
{
    CampaignPlayer player = new_player();
    player.set_level_result(LevelID(0, 0, 0), boost::make_shared<core::PlayResult>(9));
    player.set_lesson_shown(2);
    player.add_name("x");
    player.current().items.push_back({"key", 2});
    player.current().time = 50.0f;
    player.set_group_level_value(LevelID(1, 1, 1), 4);
    // Called before reset() so that there is an identifier for reset() to keep.
    const std::string name = player.save_name();
    player.reset();
    EXPECT_TRUE(player.level_result(LevelID(0, 0, 0)));
    EXPECT_TRUE(player.is_lesson_shown(2));
    // The passed mark is kept apart from the result: after reset() the result is still there, but
    // the level counts as not passed.
    EXPECT_FALSE(player.is_level_passed(LevelID(0, 0, 0)));
    EXPECT_FALSE(player.has_name("x"));
    // The items go back to those of a new player, one torch, and not to an empty list.
    EXPECT_EQ(player.current().items, (std::vector<core::HeldItem>{{"torch", 1}}));
    EXPECT_EQ(player.current().time, 0.0f);
    EXPECT_TRUE(player.resume_points().empty());
    EXPECT_EQ(player.save_name(), name);
}

TEST(CampaignPlayer, PlayAndModeRecords)
{
    struct Game : core::RunningGame {
        int32_t fouls_left() const override { return 2; }
        std::vector<core::HeldItem> held_items() const override { return {{"rope", 3}}; }
    } game;
    CampaignPlayer::PlayRecord record;
    record.assign_from_game(game);
    EXPECT_EQ(record.fouls, 2);
    EXPECT_EQ(record.items, (std::vector<core::HeldItem>{{"rope", 3}}));
    CampaignPlayer::ModeRecord mode;
    mode.counter0 = 4;
    mode.values = {1};
    // Sets the counter to 0, flag0 to false and flag1 to true, and leaves values alone.
    mode.clear_counters();
    EXPECT_EQ(mode.counter0, 0);
    EXPECT_FALSE(mode.flag0);
    EXPECT_TRUE(mode.flag1);
    EXPECT_EQ(mode.values, std::vector<int32_t>{1});
}

TEST(CampaignPlayer, EveryCutAndChangedByteReadsWithoutCrash)
{
    CampaignPlayer player = new_player();
    player.set_level_result(LevelID(0, 0, 1), boost::make_shared<core::PlayResult>(30));
    player.add_name("a");
    io::MemBuf buffer;
    io::OStream out(&buffer);
    out.write_object(&player);
    const std::string bytes(buffer.data(), buffer.size());
    auto read = [](const std::string& data) {
        io::MemBuf in_buffer;
        in_buffer.sputn(data.data(), static_cast<std::streamsize>(data.size()));
        io::IStream in(&in_buffer);
        in.exceptions(0);
        // The reader hands over the object, so it is freed here; deleting a null pointer after a
        // failed read does nothing.
        delete in.read_object();
    };
    // Cuts are taken at 0, 3, 6 and so on, and the loop below changes bytes 0, 2, 4 and so on. The
    // outcome of a read is not compared; it must merely come back.
    for (size_t cut = 0; cut < bytes.size(); cut += 3)
        read(bytes.substr(0, cut));
    for (size_t at = 0; at < bytes.size(); at += 2) {
        std::string changed = bytes;
        changed[at] = static_cast<char>(changed[at] ^ 0xA5);
        read(changed);
    }
}

} // namespace
