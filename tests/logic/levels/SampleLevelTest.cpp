#include "tools/datagen/SampleLevel.h"

#include "Core/ObjsDataReader.h"
#include "Core/ProgressCampaignPlayer.h"
#include "LevelFixture.h"
#include "library/ui/Config.h"
#include "logic/TasksListTitles.h"
#include "tools/datagen/DarkLevel.h"

#include <algorithm>
#include <set>

namespace leveltest {
namespace {

// The generated data folder's first level, read as the game reads it: from the folder holding
// "data", with the sample catalogue.
class SampleLevelTest : public LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::path(BRAKKEN_DATA_FOLDER).parent_path());
        // The catalogue's folders at their first values.
        tovak::ui::app_config().refresh_values();
        tovak::brakken::core::ObjsDataReader reader;
        reader.reload(false);
        ObjsDataManager::Data& data = m_creator->catalogue().data();
        data.objects = reader.objects().data().objects;
        data.presentations = reader.objects().data().presentations;
        m_creator->m_level_name = "data/logic/levels/chapter1/level1";
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_previous);
        LevelTest::TearDown();
    }

    std::filesystem::path m_previous;
};

TEST_F(SampleLevelTest, TheFirstLevelLoadsAndEveryStartDrawsFurtherTasksAmongTheClutter)
{
    Game& game = start();
    LevelMarking& layout = game.level_marking();
    ASSERT_EQ(layout.m_windows.size(), 1u);
    ASSERT_EQ(layout.m_objs.size(), 1u);
    const DynObjPlacement& chest = layout.m_objs[0];
    EXPECT_EQ(chest.m_id, "chest");
    EXPECT_TRUE(chest.m_locked);
    EXPECT_EQ(chest.m_key_name, "brass_key");
    ASSERT_EQ(chest.m_states.size(), 2u);
    // The placement file's levels apply: it was written for this level file.
    EXPECT_EQ(layout.collect_levels(), (std::vector<int32_t>{200, 200}));
    // The study's things, its free places, the valley's pines and the two backdrops.
    size_t free_places = 0;
    std::set<std::string> standing;
    for (const Place& place : layout.m_places) {
        free_places += place.m_obj_name.empty() ? 1 : 0;
        standing.insert(place.m_obj_name);
    }
    EXPECT_GT(layout.m_places.size(), 100u);
    EXPECT_EQ(free_places, static_cast<size_t>(datagen::sample_level::kStudyTasks.free_places));
    EXPECT_TRUE(layout.can_fill(game));

    const auto& titles = datagen::sample_level::kTitles;
    std::set<std::vector<std::string>> lists;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        Engine::SeedRuntimeRand(seed);
        AutoMarkingResult result = layout.auto_marking(game);
        std::multiset<std::string> names;
        std::set<std::pair<float, float>> points;
        for (const ObjPlacement& placement : result.placements) {
            names.insert(placement.m_name);
            points.insert({placement.m_presentation.m_point.x, placement.m_presentation.m_point.y});
        }
        // The named places hold the same objects at every start; every free one is filled, with
        // the listed things that stand nowhere ready, the further tasks and spare things.
        EXPECT_EQ(result.placements.size(), layout.m_places.size());
        for (const char* name : {"brass_key", "candlestick", "study", "teacup", "valley"})
            EXPECT_EQ(names.count(name), 1u) << name;
        EXPECT_EQ(points.size(), result.placements.size()) << "two objects in one place";

        auto* tasks = dynamic_cast<TasksListTitles*>(result.tasks_list.get());
        ASSERT_TRUE(tasks);
        ASSERT_EQ(tasks->m_titles.size(), std::size(titles) + 2u);
        for (size_t i = 0; i < std::size(titles); ++i)
            EXPECT_EQ(tasks->m_titles[i], titles[i]);
        for (size_t i = std::size(titles); i < tasks->m_titles.size(); ++i)
            EXPECT_FALSE(standing.count(tasks->m_titles[i].substr(std::string("objects/").size())))
                << tasks->m_titles[i] << " stands ready";
        lists.insert(tasks->m_titles);
        EXPECT_EQ(tasks->shown_tasks().size(), 5u); // five titles at once
        EXPECT_EQ(tasks->necessary_action().dyn_obj_id, "chest");
        EXPECT_EQ(tasks->necessary_action().title_key, "open_chest");
    }
    EXPECT_GT(lists.size(), 1u) << "every start asks for the same objects";
}

// Every room of the campaign draws into its free places only the things suiting it, and the level
// editor finds that its start can always fill them as its list asks: leaving the editing mode
// warns of nothing.
TEST_F(SampleLevelTest, EveryRoomCanAlwaysBeFilledWithItsOwnThings)
{
    std::vector<std::string> levels = {datagen::sample_level::kName, datagen::dark_level::kName};
    for (const datagen::sample_level::ModeLevel& mode : datagen::sample_level::kModeLevels)
        levels.push_back(mode.name);
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        m_creator->m_level_name = "data/logic/levels/" + level;
        Game& game = start();
        EXPECT_TRUE(game.level_marking().can_fill(game));
        // Each free place asks for the key of the room.
        std::set<std::string> rooms;
        for (const Place& place : game.level_marking().m_places)
            if (place.m_obj_name.empty())
                rooms.insert(place.m_keys.keys().begin(), place.m_keys.keys().end());
        if (rooms.empty())
            continue;
        ASSERT_EQ(rooms.size(), 1u);
        const std::string room = *rooms.begin();
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            Engine::SeedRuntimeRand(seed);
            for (const ObjPlacement& placement : game.level_marking().auto_marking(game).placements) {
                const auto data = game.objs_data().obj_data(placement.m_name);
                ASSERT_TRUE(data) << placement.m_name;
                tovak::brakken::logic::KeysHolder keys;
                keys.add(room);
                EXPECT_TRUE(data->m_group == "Backdrops" || placement.m_presentation.m_plane != 0
                    || data->contain_keys(game.objs_data(), keys))
                    << placement.m_name << " does not suit " << room;
            }
        }
    }
}

// The game looks a held item up in the catalogue by name (the light keys, the dark levels' torch):
// every item a new player starts with has its record.
TEST_F(SampleLevelTest, EveryItemANewPlayerHoldsIsInTheCatalogue)
{
    tovak::brakken::core::CampaignPlayer player;
    player.reset();
    ASSERT_FALSE(player.current().items.empty());
    const ObjsDataManager objects = m_creator->catalogue();
    for (const auto& item : player.current().items)
        EXPECT_TRUE(objects.obj_data(item.name)) << item.name;
}

} // namespace
} // namespace leveltest
