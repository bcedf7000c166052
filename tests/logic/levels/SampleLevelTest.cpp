#include "Core/ObjsDataReader.h"
#include "Core/ProgressCampaignPlayer.h"
#include "LevelFixture.h"
#include "library/ui/Config.h"
#include "logic/TasksListTitles.h"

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
    // Seven for the task objects, the key and the free places, nine beside them, 92 for the
    // clutter, two for the backdrops.
    EXPECT_EQ(layout.m_places.size(), 110u);
    EXPECT_TRUE(layout.can_fill(game));

    // The spare objects: what the filling may draw, the two titles the list names aside.
    std::set<std::string> spare;
    for (const auto& [name, object] : game.objs_data().data().objects)
        if (object->m_randomable && !object->m_item && name != "teacup" && name != "candlestick")
            spare.insert(name);
    EXPECT_GE(spare.size(), 30u);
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
        // The named places hold the same objects at every start; the four free ones are filled
        // from the spare objects, three of them for the further tasks.
        EXPECT_EQ(result.placements.size(), 110u);
        for (const char* name : {"brass_key", "candlestick", "study", "teacup", "valley"})
            EXPECT_EQ(names.count(name), 1u) << name;
        EXPECT_EQ(names.count("pine"), 20u);
        size_t drawn = 0;
        for (const std::string& name : spare)
            drawn += names.count(name);
        EXPECT_EQ(drawn, 4u);
        EXPECT_EQ(points.size(), result.placements.size()) << "two objects in one place";

        auto* tasks = dynamic_cast<TasksListTitles*>(result.tasks_list.get());
        ASSERT_TRUE(tasks);
        ASSERT_EQ(tasks->m_titles.size(), 5u);
        EXPECT_EQ(tasks->m_titles[0], "objects/teacup");
        EXPECT_EQ(tasks->m_titles[1], "objects/candlestick");
        for (size_t i = 2; i < 5; ++i)
            EXPECT_TRUE(spare.count(tasks->m_titles[i].substr(std::string("objects/").size()))) << tasks->m_titles[i];
        lists.insert(tasks->m_titles);
        EXPECT_EQ(tasks->shown_tasks().size(), 5u); // every title at once
        EXPECT_EQ(tasks->necessary_action().dyn_obj_id, "chest");
        EXPECT_EQ(tasks->necessary_action().title_key, "open_chest");
    }
    EXPECT_GT(lists.size(), 1u) << "every start asks for the same objects";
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
