/*
 * Plays one pairs level and one differences level to the end, twenty seeds each. A test first
 * checks that its places give the stored placement bytes. Then, for each seed, it loads the level
 * and its catalogue, lets the marking choose placements, and turns those into level objects in
 * m_objs. The tasks list finds its objects in m_objs, and each round takes one and removes what
 * was found, so the objects must be created before the first round.
 */
#include "Core/ObjsDataReader.h"
#include "SearchModeFixture.h"
#include "library/ui/XmlFile.h"
#include "logic/TasksListDifferences.h"
#include "logic/TasksListPairs.h"

#include <cstdlib>

namespace leveltest {
namespace {

// The fixture levels of the pairs and differences modes (tests/data/logic/modes/<mode>: the level
// file, its placement file and the catalogue it uses), played through their tasks lists.
class SearchModeLevelsTest : public SearchModeTest {
protected:
    static std::filesystem::path fixture(const std::string& mode)
    {
        return std::filesystem::path(BRAKKEN_TEST_DATA) / "logic" / "modes" / mode;
    }

    // The level in the scratch folder, the fixture's catalogue in the creator's.
    Game& load_fixture(const std::string& mode, uint32_t seed)
    {
        // The tests load the level once per seed, and copy_file throws on an existing target
        // unless overwrite_existing is given.
        std::filesystem::copy_file(
            fixture(mode) / "level.xml", level_name() + ".xml", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(
            fixture(mode) / "level.dat", level_name() + ".dat", std::filesystem::copy_options::overwrite_existing);
        tovak::ui::XmlFile document;
        EXPECT_TRUE(document.load((fixture(mode) / "Static.xml").string().c_str()));
        tovak::brakken::core::ObjsDataReader reader;
        // Elements obj0, obj1 and so on are read until one gives an empty result, so a gap in the
        // numbering ends the catalogue there. The loop body is empty because the reader gathers
        // the objects itself.
        for (int i = 0; !reader.read_static_obj(document, "obj" + std::to_string(i)).empty(); ++i) { }
        ObjsDataManager::Data& catalogue = m_creator->catalogue().data();
        catalogue.objects = reader.objects().data().objects;
        catalogue.presentations = reader.objects().data().presentations;
        return start(seed);
    }

    // The placement file of the fixture is what write_places makes of these places; with
    // BRAKKEN_UPDATE_GOLDEN=1 the fixture is written anew.
    void expect_placement_file(const std::string& mode, const std::list<Place>& places)
    {
        // write_places puts its output in the scratch folder under the level's name, where
        // load_fixture later copies the fixture's own file over it.
        LevelMarking writer;
        writer.m_name = level_name();
        writer.m_places = places;
        writer.write_places();
        const std::string written = read_bytes(level_name() + ".dat");
        const std::string path = (fixture(mode) / "level.dat").string();
        const char* update = std::getenv("BRAKKEN_UPDATE_GOLDEN");
        // Writing comes before the comparison, so an update run compares against the new file.
        // Only the exact text 1 switches it on, and an unset variable is a null pointer that must
        // not reach std::string.
        if (update && std::string(update) == "1")
            write_bytes(path, written);
        EXPECT_EQ(read_bytes(path), written) << path << " (BRAKKEN_UPDATE_GOLDEN=1 writes it)";
    }

    // The level objects of the placements, attached to the game.
    void create_objs(Game& game, const AutoMarkingResult& result)
    {
        // The objects left over from the seed before, such as the two fillers of the pairs level,
        // would otherwise be searched along with the new ones.
        m_objs.clear();
        for (const ObjPlacement& placement : result.placements)
            add_obj(game, placement);
    }
    // Objects are matched by address, so others of the same name stay. The pointers in `taken` may
    // dangle afterwards, which is why take_obj is called first.
    void remove(const std::vector<MaterialObj*>& taken)
    {
        std::erase_if(m_objs, [&](const boost::shared_ptr<Obj>& obj) {
            return std::find(taken.begin(), taken.end(), obj.get()) != taken.end();
        });
    }

    static Place place_at(float x, float y, const std::string& obj = {})
    {
        Place place(Presentation(0, 0, {x, y}, 100, true));
        place.m_obj_name = obj;
        return place;
    }
};

TEST_F(SearchModeLevelsTest, ThePairsLevelIsWonByFindingTheCupsAndOnePairMore)
{
    std::list<Place> places;
    for (int i = 0; i < 10; ++i)
        places.push_back(place_at(60.0f + 70.0f * static_cast<float>(i), 150.0f + 200.0f * static_cast<float>(i % 3)));
    expect_placement_file("pairs", places);

    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        Game& game = load_fixture("pairs", seed);
        EXPECT_TRUE(game.level_marking().can_fill(game));
        AutoMarkingResult result = game.level_marking().auto_marking(game);
        // A list of another type makes the reference cast throw and fails the test. The reference
        // points into `result`, which has to outlive it.
        auto& tasks = dynamic_cast<TasksListPairs&>(*result.tasks_list);
        ASSERT_EQ(tasks.m_titles.size(), 2u);
        EXPECT_EQ(tasks.m_titles[0], "cup");
        EXPECT_EQ(result.placements.size(), 6u) << "two pairs and two fillers";
        create_objs(game, result);
        for (int round = 0; round < 2; ++round) {
            // The return value is dropped: the call lets the list settle its shown tasks before
            // task_objs looks for their objects. The request_refill at the end of a round prepares
            // the next such call.
            tasks.shown_tasks();
            std::vector<MaterialObj*> pair = tasks.task_objs(m_objs);
            ASSERT_EQ(pair.size(), 2u);
            ASSERT_TRUE(tasks.is_task_obj(pair[1]));
            // Taking one object settles its whole pair, so two calls bring pairs_left from 2 to 0,
            // while both objects leave the level: 6, 4, then 2.
            tasks.take_obj(pair[1]);
            remove(pair);
            tasks.request_refill();
        }
        EXPECT_EQ(tasks.open_tasks(), 0);
        EXPECT_EQ(tasks.pairs_left(), 0);
        EXPECT_TRUE(tasks.task_objs(m_objs).empty());
    }
}

TEST_F(SearchModeLevelsTest, TheDifferencesLevelIsWonByFindingItsThreeDifferences)
{
    std::list<Place> places{place_at(200, 300, "statue")};
    for (int i = 0; i < 5; ++i)
        places.push_back(place_at(50.0f + 70.0f * static_cast<float>(i), 120.0f + 90.0f * static_cast<float>(i % 2)));
    expect_placement_file("differences", places);

    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        Game& game = load_fixture("differences", seed);
        EXPECT_TRUE(game.level_marking().can_fill(game));
        AutoMarkingResult result = game.level_marking().auto_marking(game);
        auto& tasks = dynamic_cast<TasksListDifferences&>(*result.tasks_list);
        ASSERT_EQ(tasks.m_differences_left, 3u);
        // Three differences stand once each, and three common objects stand in both pictures,
        // which makes 3 + 2 * 3 = 9.
        EXPECT_EQ(result.placements.size(), 3u + 2 * 3) << "the statue and two more in both pictures";
        create_objs(game, result);
        for (int round = 0; round < 3; ++round) {
            std::vector<MaterialObj*> difference = tasks.task_objs(m_objs);
            ASSERT_EQ(difference.size(), 1u) << "each difference stands in one picture only";
            EXPECT_NE(difference[0]->m_name, "statue");
            tasks.take_obj(difference[0]);
            remove(difference);
        }
        // All three differences belong to the single task 0, which is done once the count has gone
        // from 3 to 0. The six common objects still stand but are no longer, and never were, task
        // objects.
        EXPECT_TRUE(tasks.is_task_done(0));
        EXPECT_TRUE(tasks.task_objs(m_objs).empty());
    }
}

} // namespace
} // namespace leveltest
