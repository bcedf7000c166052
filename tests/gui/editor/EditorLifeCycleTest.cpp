// The editor over the first level as the designer uses it: entering and leaving with F4, the
// history starting anew with each set of places, creating and dragging a place, saving the
// placement file (also where it cannot be written), rereading the objects' pictures, the levels
// list, and the places or the handle going while the select button is held.
#include "EditorFixture.h"
#include "library/FileStreams.h"
#include "library/MemBuf.h"
#include "library/OStream.h"
#include "library/ui/gui/ListBox.h"
#include "library/ui/gui/ScrollBar.h"
#include "logic/LevelMarking.h"
#include "tests/support/OwnLog.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <sys/resource.h>

namespace editortest {
namespace {

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The places of a placement file as the layout reads them.
std::list<logic::Place> read_places(const std::string& path)
{
    logic::LevelMarking layout;
    tovak::io::IFStream stream(path.c_str());
    layout.read_places(stream);
    return layout.m_places;
}

// A place's record as the placement file holds it.
std::string record_of(const logic::Place& place)
{
    std::stringbuf buffer;
    tovak::io::OStream stream(&buffer);
    place.write(stream);
    return buffer.str();
}

// An empty spot of the first level's field, right of the panel.
constexpr int kEmptyX = 420, kEmptyY = 300;

TEST_F(EditorTest, F4ShowsTheLevelsPlacesAndUndoRightAfterEnteringKeepsThem)
{
    enter_editor();
    LevelEditor& e = editor();
    const size_t count = game().level_marking().m_places.size();
    ASSERT_GT(count, 0u);
    EXPECT_EQ(e.document().places().size(), count);
    EXPECT_TRUE(e.is_visible());
    EXPECT_FALSE(e.has_selection());
    EXPECT_FALSE(e.document().can_undo()) << "the history starts with the level's places";
    key('Z');
    step(2);
    EXPECT_EQ(e.document().places().size(), count) << "undo right after entering must never empty the list";
}

TEST_F(EditorTest, APlaceMadeDraggedAndSavedIsInThePlacementFileAndTheRebuiltLevel)
{
    enter_editor();
    LevelEditor& e = editor();
    const size_t count = e.document().places().size();
    const int32_t highest = [&] {
        int32_t level = 0;
        for (const logic::Place& place : e.document().places())
            for (const logic::Presentation& p : place.m_presentations)
                if (p.m_plane == 0)
                    level = std::max(level, p.m_level);
        for (const logic::DynObjPlacement& record : game().level_marking().m_objs)
            for (const logic::DynObjState& state : record.m_states)
                if (state.m_presentation.m_plane == 0)
                    level = std::max(level, state.m_presentation.m_level);
        return level;
    }();
    press(kEmptyX, kEmptyY);
    step(2);
    ASSERT_EQ(e.document().places().size(), count + 1);
    ASSERT_TRUE(e.has_selection());
    ASSERT_NE(e.held_handle(), nullptr) << "a new place is grabbed at once";
    const logic::Presentation& made = e.selected()->m_presentations.at(0);
    EXPECT_EQ(made.m_level, highest + 1);
    EXPECT_TRUE(made.m_shown);
    for (int x = kEmptyX + 1; x <= kEmptyX + 10; ++x) {
        move(x, kEmptyY);
        step();
    }
    release(kEmptyX + 10, kEmptyY);
    step(2);
    EXPECT_EQ(e.held_handle(), nullptr);
    EXPECT_FLOAT_EQ(e.selected()->m_presentations.at(0).m_point.x, kEmptyX + 10.0f);

    // "/save" by its button on the panel.
    const tovak::ui::Point save = e.button("/save").absolute_position();
    click(save.x + 4, save.y + 4);
    step(2);
    const std::list<logic::Place> saved = read_places(places_file());
    ASSERT_EQ(saved.size(), count + 1);
    EXPECT_FLOAT_EQ(saved.back().m_presentations.at(0).m_point.x, kEmptyX + 10.0f);

    key(platform::VK_F4);
    step(2);
    EXPECT_EQ(game().marking_mode(), logic::Game::kMarkingPlay);
    EXPECT_EQ(game().level_marking().m_places.size(), count + 1);
    key(platform::VK_F4);
    step(2);
    EXPECT_EQ(e.document().places().size(), count + 1) << "entering again shows the places F4 gave the layout";
}

// Every level the editor lists: entering shows each place as its file gives it (the editor fits
// nothing anew, so nothing drawn changes), a save with no change writes the same bytes, and a
// save with one place moved changes that place's record alone.
TEST_F(EditorTest, EveryLevelSavedUnchangedIsTheSameFileAndOneMovedPlaceChangesOnlyItsRecord)
{
    enter_editor();
    LevelEditor& e = editor();
    std::set<std::string> seen;
    for (size_t i = 0; i < e.level_entries().size(); ++i) {
        if (!seen.insert(e.level_entries()[i].name()).second)
            continue;
        SCOPED_TRACE(e.level_entries()[i].name());
        e.choose_level(static_cast<int>(i));
        ASSERT_TRUE(
            step_until_within([this] { return top_as<gui::GameScreen>() != nullptr && screens().queue_empty(); }));
        step(3);
        const std::string path = places_file();
        const std::string original = read_file(path);
        ASSERT_FALSE(original.empty()) << path;
        const std::list<logic::Place> stored = read_places(path);
        ASSERT_EQ(e.document().places().size(), stored.size());
        auto from_file = stored.begin();
        for (const logic::Place& place : e.document().places()) {
            EXPECT_TRUE(place.m_presentations == from_file->m_presentations)
                << "place of \"" << place.m_obj_name << "\"";
            ++from_file;
        }
        ASSERT_TRUE(e.save());
        EXPECT_TRUE(read_file(path) == original) << "saved with no change";

        // The last place of an object whose record is the file's only one of its bytes.
        auto moved = e.document().places().end();
        for (auto it = e.document().places().begin(); it != e.document().places().end(); ++it) {
            const std::string record = record_of(*it);
            if (!it->m_obj_name.empty() && original.find(record) == original.rfind(record))
                moved = it;
        }
        ASSERT_NE(moved, e.document().places().end());
        const std::string before = record_of(*moved);
        moved->m_presentations.at(0).m_point.x += 7.0f;
        moved->m_presentations.at(0).m_point.y -= 3.0f;
        step(2);
        ASSERT_TRUE(e.save());
        std::string expected = original;
        expected.replace(original.find(before), before.size(), record_of(*moved));
        EXPECT_TRUE(read_file(path) == expected) << "only the moved place's record differs";
    }
    EXPECT_GE(seen.size(), 8u);
}

TEST_F(EditorTest, ASaveThatCannotBeWrittenIsReportedAndTheOldFileStays)
{
    enter_editor();
    LevelEditor& e = editor();
    const std::string before = read_file(places_file());
    ASSERT_FALSE(before.empty());
    e.select_place(e.document().places().begin());
    e.delete_place();
    const std::filesystem::path folder = std::filesystem::path(places_file()).parent_path();
    std::filesystem::permissions(folder,
        std::filesystem::perms::owner_write | std::filesystem::perms::group_write
            | std::filesystem::perms::others_write,
        std::filesystem::perm_options::remove);
    // The superuser writes into read-only folders: a file-size limit refuses the write instead.
    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = e.save();
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);

    EXPECT_FALSE(saved);
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back().caption, L"Error");
    EXPECT_NE(boxes().back().text.find(L"level1.dat"), std::wstring::npos);
    EXPECT_EQ(read_file(places_file()), before);
    step(5);
    EXPECT_EQ(game().marking_mode(), logic::Game::kMarkingEdit) << "the game runs on";
}

// A picture changed on disk while the editor runs: "/reread-objs" fits the places of its object
// to the new size and their renderers draw the new picture.
TEST_F(EditorTest, RereadingTheObjectsFitsThePlacesToTheirChangedPictures)
{
    // The objects' pictures are the test's copy, so that changing one leaves the shared data alone.
    const std::filesystem::path gui = program() / "data/gui";
    std::filesystem::remove(gui);
    std::filesystem::create_directory(gui);
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(BRAKKEN_DATA_FOLDER) / "gui"))
        if (entry.path().filename() != "objects")
            std::filesystem::create_directory_symlink(entry.path(), gui / entry.path().filename());
    std::filesystem::copy(std::filesystem::path(BRAKKEN_DATA_FOLDER) / "gui/objects", gui / "objects",
        std::filesystem::copy_options::recursive);
    enter_editor();
    LevelEditor& e = editor();
    auto key_place = std::find_if(e.document().places().begin(), e.document().places().end(),
        [](const logic::Place& place) { return place.m_obj_name == "brass_key"; });
    ASSERT_NE(key_place, e.document().places().end());
    const auto free_place = std::find_if(e.document().places().begin(), e.document().places().end(),
        [](const logic::Place& place) { return place.m_obj_name.empty(); });
    ASSERT_NE(free_place, e.document().places().end());
    const logic::ObjDrawingParams free_before = free_place->m_presentations.at(0).m_params;
    ASSERT_NE(key_place->m_presentations.at(0).m_params.m_size.width, 200.0f);

    gametest::write_picture(gui / "objects/brass_key.png", 200, 150, 0x3060F0);
    const tovak::ui::Point reread = e.button("/reread-objs").absolute_position();
    click(reread.x + 4, reread.y + 4);
    step(3);
    // The panel hidden (F6), which docked at the left covers the key.
    key(0x75);
    step(2);
    const logic::ObjDrawingParams& fitted = key_place->m_presentations.at(0).m_params;
    EXPECT_FLOAT_EQ(fitted.m_size.width, 200.0f);
    EXPECT_FLOAT_EQ(fitted.m_size.height, 150.0f);
    EXPECT_EQ(free_place->m_presentations.at(0).m_params, free_before) << "a place without an object keeps its own";
    // The key's point is its junction (64, 96) of the picture: right and below it is the new blue,
    // under the scene's light.
    const TestSupport::Picture shot = picture();
    const auto point = key_place->m_presentations.at(0).m_point;
    const auto* row = reinterpret_cast<const uint8_t*>(shot.pixels) + static_cast<size_t>(point.y + 30) * shot.pitch;
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[static_cast<size_t>(point.x + 80)];
    for (const int shift : {16, 8, 0})
        EXPECT_NEAR(static_cast<int>((pixel >> shift) & 255), static_cast<int>((0x3060F0u >> shift) & 255), 12)
            << "channel at bit " << shift;
}

TEST_F(EditorTest, DeleteUndoAndLevelsWhileDraggingDropTheHandle)
{
    enter_editor();
    LevelEditor& e = editor();
    const size_t count = e.document().places().size();
    // A new place is made and held; the key comes; the pointer goes on and lets go.
    for (const uint32_t k : {platform::VK_DELETE, uint32_t('Z')}) {
        press(kEmptyX, kEmptyY);
        step(2);
        ASSERT_NE(e.held_handle(), nullptr);
        key(k);
        step(2);
        EXPECT_EQ(e.held_handle(), nullptr) << "key " << k;
        if (k == platform::VK_DELETE) {
            EXPECT_EQ(e.document().places().size(), count);
        }
        move(kEmptyX + 5, kEmptyY);
        step(2);
        release(kEmptyX + 5, kEmptyY);
        step(2);
    }

    // The dialog level from the list while a handle is held; Z then never brings the campaign
    // level's places back.
    press(kEmptyX, kEmptyY);
    step(2);
    ASSERT_NE(e.held_handle(), nullptr);
    int dialog = -1;
    for (size_t i = 0; i < e.level_entries().size(); ++i)
        if (!e.level_entries()[i].has_level_id())
            dialog = static_cast<int>(i);
    ASSERT_GE(dialog, 0);
    e.choose_level(dialog);
    EXPECT_EQ(e.held_handle(), nullptr);
    ASSERT_TRUE(step_until_within([this] { return top_as<gui::GameScreen>() != nullptr && screens().queue_empty(); }));
    release(kEmptyX, kEmptyY);
    step(2);
    const size_t dialog_places = e.document().places().size();
    key('Z');
    step(2);
    key('Z');
    step(2);
    EXPECT_EQ(e.document().places().size(), dialog_places);
    EXPECT_EQ(game().marking_mode(), logic::Game::kMarkingEdit);
}

TEST_F(EditorTest, TheLevelsListHoldsTheCampaignsGameLevelsThenTheDialogLevels)
{
    enter_editor();
    LevelEditor& e = editor();
    tovak::ui::ListBox& levels = e.list("/levels");
    ASSERT_EQ(static_cast<size_t>(levels.line_count()), e.level_entries().size());
    ASSERT_GE(levels.line_count(), 2);
    EXPECT_EQ(levels.item_text(0), L"chapter1/level1");
    EXPECT_EQ(levels.item_text(levels.line_count() - 1), L"study");
    EXPECT_FALSE(e.level_entries().back().has_level_id());
    // The sample campaign plays the first level once, as its first: the level being played is
    // selected.
    int first_levels = 0;
    for (int i = 0; i < levels.line_count(); ++i)
        first_levels += levels.item_text(i) == L"chapter1/level1" ? 1 : 0;
    EXPECT_EQ(first_levels, 1);
    EXPECT_EQ(levels.selected_index(), 0);
    // Choosing the level being played does nothing.
    const logic::Place* first = &e.document().places().front();
    e.choose_level(0);
    EXPECT_EQ(&e.document().places().front(), first);
}

// The sample's lists of levels, of groups and of a group's objects are longer than their boxes:
// each shows its skinned scroll bar, and entering the editor and choosing a group asks the skin
// for no picture it lacks.
TEST_F(EditorTest, TheListsShowTheirScrollBarsAndEnteringFindsEveryPictureThePanelAsksFor)
{
    reach_first_level();
    ASSERT_FALSE(HasFatalFailure());
    const size_t log_before = TestSupport::OwnLogText().size();
    key(platform::VK_F4);
    step(2);
    ASSERT_EQ(game().marking_mode(), logic::Game::kMarkingEdit);
    // The objects of a group are listed once the group is chosen.
    tovak::ui::ListBox& groups = editor().list("/groups-list");
    int clutter = -1;
    for (int i = 0; i < groups.line_count(); ++i)
        if (groups.item_text(i) == L"Clutter")
            clutter = i;
    ASSERT_GE(clutter, 0);
    groups.on_line_clicked(clutter);
    step(2);
    const std::string log = TestSupport::OwnLogText().substr(log_before);
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
    for (const char* name : {"/levels", "/groups-list", "/group-list"}) {
        SCOPED_TRACE(name);
        tovak::ui::ListBox& list = editor().list(name);
        const tovak::ui::ScrollBar* bar = list.scroll_bar();
        ASSERT_NE(bar, nullptr) << list.line_count() << " lines";
        EXPECT_NE(bar->current_thumb_image(), nullptr);
        EXPECT_EQ(bar->mHeight, list.mHeight);
        EXPECT_EQ(bar->mX + bar->mWidth, list.mWidth) << "down the list's right side";
    }
}

TEST_F(EditorTest, ADamagedSnapshotIsLoggedAndTheGameRunsOn)
{
    enter_editor();
    LevelEditor& e = editor();
    const size_t count = e.document().places().size();
    ASSERT_GE(count, 2u);
    e.create_place({420.0f, 300.0f}); // records the level's places first
    auto& snapshot = const_cast<tovak::io::MemBuf&>(e.document().snapshot(e.document().snapshot_count() - 1));
    snapshot.pubseekpos(snapshot.size() - 10, std::ios_base::out);
    key('Z');
    step(3);
    EXPECT_EQ(e.document().places().size(), count - 1) << "the places read before the damage";
    EXPECT_FALSE(e.has_selection());
    EXPECT_EQ(game().marking_mode(), logic::Game::kMarkingEdit);
}

TEST_F(EditorTest, PasteWithAnEmptyClipboardRecordsAndChangesNothing)
{
    enter_editor();
    LevelEditor& e = editor();
    if (LevelEditor::clipboard())
        GTEST_SKIP() << "an earlier test of this process filled the clipboard";
    e.select_place(e.document().places().begin());
    const logic::ObjDrawingParams before = e.selected()->m_presentations.at(0).m_params;
    const size_t snapshots = e.document().snapshot_count();
    key('V');
    step(2);
    EXPECT_EQ(e.document().snapshot_count(), snapshots + 1);
    EXPECT_EQ(e.selected()->m_presentations.at(0).m_params, before);
}

} // namespace
} // namespace editortest
