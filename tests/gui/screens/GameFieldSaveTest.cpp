// The autosave of a level the player leaves unfinished: its bytes, what a failed save leaves, when
// nothing is written, and a damaged save starting the level anew.
#include "Core/PlaySession.h"
#include "Core/ProgressLevelID.h"
#include "gui/field/LevelInfo.h"
#include "gui/screens/GamePauseScreen.h"
#include "gui/screens/MainMenuScreen.h"
#include "gui/screens/MessageScreens.h"
#include "library/FileStreams.h"
#include "library/MemBuf.h"
#include "library/OStream.h"
#include "logic/TasksList.h"
#include "tests/gui/screens/GameFieldFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/OwnLog.h"

#include <filesystem>

namespace gametest {
namespace {

using namespace tovak::brakken::gui;
using tovak::brakken::core::LevelID;
namespace logic = tovak::brakken::logic;

// Helpers to build the bytes of a save by hand and to compare them with what the field writes. A
// save is the stream's header of 21 bytes, one further byte, then body(): the level info followed
// by the game. The tests that need the saves at save_path() give the field LevelID(0, 0, 3), whose
// last number is the index asked for there.
class GameFieldSaveTest : public GameFieldTest {
protected:
    // The autosave of the level with index 3 of the current group, as a disk path.
    std::filesystem::path save_path() const
    {
        std::string path = controller().session().saved_game_path(3);
        // The program's path is written with "\\", which the disk functions here would take as
        // part of a name, not as a separator.
        std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    }
    // The names in the save's folder.
    std::vector<std::string> save_folder_names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(save_path().parent_path()))
            names.push_back(entry.path().filename());
        // A directory iterator promises no order, so two listings of the same folder can be
        // compared only once they are sorted.
        std::sort(names.begin(), names.end());
        return names;
    }
    // What the stream writes before its first field.
    std::string stream_header() const
    {
        const std::string path = program() / "header.dat";
        {
            // The unnamed stream ends with this statement, so its file is closed and complete
            // before the bytes are read back.
            tovak::io::OFStream(path.c_str());
        }
        return file_bytes(path);
    }
    // The level info and the running game's body, as a save holds them after its first byte.
    static std::string body(const LevelInfo& level, logic::Game& game)
    {
        tovak::io::MemBuf buffer;
        tovak::io::OStream out(&buffer);
        level.write(out);
        game.write(out);
        return std::string(buffer.data(), buffer.size());
    }
    static void write_file(const std::filesystem::path& path, const std::string& bytes)
    {
        // The folders must exist before the file is opened, as an output stream creates no folders
        // and would fail without a word.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
};

TEST_F(GameFieldSaveTest, TheSaveHoldsItsVersionTheLevelInfoAndTheGame)
{
    reach_first_level();
    GameDesktop& field = desktop();
    const std::string header = stream_header();
    ASSERT_EQ(header.size(), 21u);
    struct Case {
        bool has_id;
        std::string name;
    };
    for (const Case& c : {Case{true, ""}, Case{true, "abcd"}, Case{false, ""}, Case{false, "abcd"}}) {
        SCOPED_TRACE((c.has_id ? "LevelID (0, 0, 3), name \"" : "no LevelID, name \"") + c.name + "\"");
        const LevelInfo level = c.has_id ? LevelInfo(LevelID(0, 0, 3), c.name) : LevelInfo(c.name);
        // Without this the save of the case before would still be there, and a case that writes
        // nothing would read those old bytes.
        std::filesystem::remove(save_path());
        field.set_level_info(level);
        field.autosave();
        const std::string saved = file_bytes(save_path());
        if (!c.has_id) {
            EXPECT_TRUE(saved.empty()) << "a level without LevelID has no save";
            // As a save of such a level would hold it.
            const std::string fields = std::string("\0\0", 2) + std::string(1, static_cast<char>(c.name.size()))
                + std::string(3, '\0') + c.name;
            // Here the first byte of a save is left out, so "abcd" gives 0 0, then its length as 4
            // 0 0 0, then the four letters. The second 0 stands where a level with a LevelID has
            // 1.
            EXPECT_EQ(body(level, field.game()).substr(0, fields.size()), fields);
            continue;
        }
        EXPECT_EQ(saved.substr(0, 21), header);
        const std::string fields = std::string("\0\0\1", 3) + std::string("\0\0\0\0\0\0\0\0\3\0\0\0", 12)
            + std::string(1, static_cast<char>(c.name.size())) + std::string(3, '\0') + c.name;
        // With the LevelID and the name "abcd" the fields take 3 + 12 + 4 + 4 = 23 bytes, so the
        // save must be longer than 44. The check stops the test before substr could throw on a
        // short save, and being strict it also asks for something after the name.
        ASSERT_GT(saved.size(), 21 + fields.size());
        EXPECT_EQ(saved.substr(21, fields.size()), fields);
        // 22 is the header's 21 bytes plus the one byte that body() leaves out.
        EXPECT_EQ(saved.substr(22), body(level, field.game())) << "then the game's own body";
    }
}

TEST_F(GameFieldSaveTest, ARestoredSaveShowsThePauseAndBringsBackItsLevelInfo)
{
    reach_first_level();
    GameDesktop& field = desktop();
    const std::string name = field.level_info().name();
    int paused = 0;
    field.set_on_pause([&paused] { ++paused; });
    for (const bool has_id : {true, false}) {
        SCOPED_TRACE(has_id ? "a save with LevelID" : "a save without LevelID");
        const LevelInfo level = has_id ? LevelInfo(LevelID(0, 0, 3), name) : LevelInfo(name);
        // The save is put together by hand because autosave() writes none for a level without
        // LevelID, which is the second case.
        write_file(save_path(), stream_header() + '\0' + body(level, field.game()));
        // The name "before" differs from the saved one, so the check of the name below passes only
        // if the restore replaced the level info.
        field.set_level_info(LevelInfo(LevelID(0, 0, 3), "before"));
        paused = 0;
        const size_t log_before = TestSupport::OwnLogText().size();
        ASSERT_TRUE(field.restore_autosave()) << TestSupport::OwnLogText().substr(log_before);
        EXPECT_EQ(paused, 1) << "a restored game shows the pause first";
        EXPECT_EQ(field.level_info().name(), name);
        // This must stop the test on a mismatch, because the next check dereferences level_id().
        ASSERT_EQ(field.has_level_id(), has_id);
        if (has_id) {
            EXPECT_EQ(*field.level_info().level_id(), LevelID(0, 0, 3));
        }
    }
    field.set_level_info(LevelInfo(LevelID(0, 0, 3), name));
}

TEST_F(GameFieldSaveTest, AFailedSaveLeavesTheOldOneAsItWasAndSaysWhy)
{
    reach_first_level();
    GameDesktop& field = desktop();
    const std::string old = "the save before, which must survive";
    // The save's folder as it was, its error line, and nothing raised.
    const auto check_failed_save = [&](const std::filesystem::path& old_file) {
        // The names are listed before the save is tried, so a file left over by it shows up as a
        // difference.
        const std::vector<std::string> names = save_folder_names();
        const size_t log_before = TestSupport::OwnLogText().size();
        EXPECT_NO_THROW(field.autosave());
        EXPECT_EQ(file_bytes(old_file), old);
        EXPECT_EQ(save_folder_names(), names) << "no stand-in or \"temp\" file is left";
        const std::string log = TestSupport::OwnLogText().substr(log_before);
        EXPECT_NE(log.find(TestSupport::AsLogged(
                      "The autosave " + controller().session().saved_game_path(3) + " was not written")),
            std::string::npos)
            << log;
    };
    {
        SCOPED_TRACE("a write that fails, as on a full disk");
        std::filesystem::remove_all(save_path());
        write_file(save_path(), old);
        // A name too long for the room left; the log still has room for its line. The room is
        // counted from the log's end, which is far along when many tests ran in this process.
        const size_t logged = TestSupport::OwnLogText().size();
        field.set_level_info(LevelInfo(LevelID(0, 0, 3), std::string(logged + 200000, 'a')));
        // With a log of 50000 bytes the limit is 150000 and the name 250000 long: the save cannot
        // fit, while the log can still grow by 100000. The old save is written before the limit is
        // set.
        const TestSupport::FileSizeLimit limit(logged + 100000);
        check_failed_save(save_path());
    }
    {
        SCOPED_TRACE("a move onto the name that fails, as a folder holds the name");
        std::filesystem::remove_all(save_path());
        // write_file makes the parent folders, so the save's own name becomes a folder, with the
        // old bytes in a file inside it.
        write_file(save_path() / "kept", old);
        field.set_level_info(LevelInfo(LevelID(0, 0, 3), "abcd"));
        check_failed_save(save_path() / "kept");
    }
    std::filesystem::remove_all(save_path());

    // A level whose mission is over, or without LevelID, leaves no save behind.
    field.set_level_info(LevelInfo("abcd"));
    field.autosave_if_in_progress();
    EXPECT_FALSE(std::filesystem::exists(save_path()));
    // With its LevelID back, the level differs from a savable one only by its finished mission,
    // set on the next line.
    field.set_level_info(LevelInfo(LevelID(0, 0, 3), "abcd"));
    field.game().mission()->complete();
    field.autosave_if_in_progress();
    EXPECT_FALSE(std::filesystem::exists(save_path()));
}

TEST_F(GameFieldSaveTest, AnEmptyOrCutSaveStartsTheLevelAnewAndIsDeleted)
{
    reach_first_level();
    click_object("teacup");
    step(3);
    // Seven open tasks in place of eight mark the game as played, which later tells a restored
    // game from a new one.
    ASSERT_EQ(desktop().game().tasks_list()->open_tasks(), 7);
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "a save cut in the middle" : "an empty save");
        // Leaving through the break menu saves the level; the save is then damaged.
        key(platform::VK_ESCAPE);
        ASSERT_TRUE(step_until_top<GameBreakScreen>());
        top_as<GameBreakScreen>()->report(GameBreakScreen::ButtonId::exit);
        ASSERT_TRUE(step_until_top<MainMenuScreen>());
        tovak::brakken::core::Session& session = controller().session();
        ASSERT_TRUE(session.has_saved_game(0));
        // The level reached through the map has its save under index 0, so save_path(), which asks
        // for index 3, is of no use here.
        std::string path = session.saved_game_path(0);
        std::replace(path.begin(), path.end(), '\\', '/');
        const std::string whole = file_bytes(path);
        write_file(path, cut ? whole.substr(0, whole.size() / 2) : std::string());

        MainMenuScreen* menu = top_as<MainMenuScreen>();
        menu->on_play();
        ASSERT_TRUE(step_until_top<ContinueSavedGameScreen>());
        menu->on_continue_chosen(ContinueSavedGameScreen::ButtonId::load_saved_game);
        ASSERT_TRUE(step_until_playing());
        EXPECT_FALSE(desktop().is_paused()) << "a new game shows no pause";
        EXPECT_EQ(desktop().game().tasks_list()->open_tasks(), 8) << "the teacup is back in its place";
        EXPECT_FALSE(session.has_saved_game(0)) << "the damaged save is gone";
        // Takes the teacup again, so that the next round also leaves a game with seven open tasks
        // and not an untouched one.
        click_object("teacup");
        step(3);
    }
}

} // namespace
} // namespace gametest
