// The fixture levels of the by-keys and by-image modes (tests/data/logic/levels): their placement
// files are what the places below write, their catalogue reads, and every start plays to its end.
#include "Core/ObjsDataReader.h"
#include "ModeFixture.h"
#include "library/ui/XmlFile.h"
#include "logic/StaticObj.h"
#include "logic/TasksList.h"

#include <cstdlib>

namespace leveltest {
namespace {

const std::string kFixtures = std::string(BRAKKEN_TEST_DATA) + "/logic/levels";

// The committed level.dat is compared byte for byte, so the order and values here are fixed: five
// keyless places at x 0, 100, 200, 300 and 400, two that ask for a key, and one that names its
// object.
std::list<Place> by_keys_places()
{
    std::list<Place> places;
    for (int i = 0; i < 5; ++i)
        places.push_back(make_place(100.0f * static_cast<float>(i)));
    places.push_back(make_place(550, {"tall"}));
    places.push_back(make_place(650, {"red"}));
    places.push_back(make_place(750, {}, "cup"));
    return places;
}

std::list<Place> by_image_places()
{
    std::list<Place> places;
    for (int i = 0; i < 5; ++i)
        places.push_back(make_place(100.0f * static_cast<float>(i)));
    places.front().m_presentations[0].m_params.m_mirror_h = true;
    places.front().m_presentations[0].m_params.set_angle(0.5f);
    places.push_back(make_place(650, {}, "vase"));
    return places;
}

class FixtureLevelsTest : public ModeTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The fixture level of the mode with its catalogue, started.
    Game& fixture(uint32_t seed)
    {
        const std::string mode = GetParam();
        // Replaces the creator made by SetUp(), so the level is read from the fixture folder and
        // each seed gets a new catalogue. level_name() still points into the scratch folder.
        m_creator = std::make_unique<TestGameCreator>(kFixtures + "/" + mode + "/level");
        tovak::ui::XmlFile document;
        const std::string file = kFixtures + "/Static.xml";
        EXPECT_TRUE(document.load(file.c_str()));
        tovak::brakken::core::ObjsDataReader reader;
        // Stops at the first number that yields nothing, so the entries of Static.xml must run
        // obj0, obj1, obj2 without a gap; one after a gap would be left out.
        for (int i = 0; !reader.read_static_obj(document, "obj" + std::to_string(i), file).empty(); ++i) { }
        // Filled before start(), because loading clears the name in a place whose object the
        // catalogue lacks.
        ObjsDataManager::Data& into = m_creator->catalogue().data();
        for (const auto& entry : reader.objects().data().objects)
            into.objects.insert(entry);
        for (const auto& entry : reader.objects().data().presentations)
            into.presentations.insert(entry);
        return start(seed);
    }
};

TEST_P(FixtureLevelsTest, PlacementFileIsWhatItsPlacesWrite)
{
    const std::string mode = GetParam();
    LevelMarking writer;
    writer.m_name = level_name();
    writer.m_places = mode == std::string("by_keys") ? by_keys_places() : by_image_places();
    writer.write_places();
    const std::string committed = kFixtures + "/" + mode + "/level.dat";
    // Set to anything, even an empty value, the variable makes the new bytes overwrite the
    // committed file first, so the comparison below then matches.
    if (std::getenv("BRAKKEN_UPDATE_GOLDEN"))
        write_bytes(committed, read_bytes(level_name() + ".dat"));
    EXPECT_EQ(read_bytes(committed), read_bytes(level_name() + ".dat"));
}

TEST_P(FixtureLevelsTest, EveryStartFillsTheLevelAndPlaysToItsEnd)
{
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        Game& game = fixture(seed);
        EXPECT_TRUE(game.level_marking().can_fill(game));
        AutoMarkingResult result = game.level_marking().auto_marking(game);
        TasksList& tasks = *result.tasks_list;
        EXPECT_EQ(tasks.num_tasks(), GetParam() == std::string("by_keys") ? 2 : 3);
        std::vector<std::unique_ptr<StaticObj>> objs;
        for (const ObjPlacement& placement : result.placements) {
            objs.push_back(std::make_unique<StaticObj>(placement));
            objs.back()->m_game = &game;
        }
        // Each round finds one shown target and takes it, as a player's click would.
        for (int round = 0; round < 20 && tasks.open_tasks() > 0; ++round) {
            auto target
                = std::find_if(objs.begin(), objs.end(), [&](const auto& obj) { return tasks.is_task_obj(obj.get()); });
            if (target == objs.end()) {
                // No remaining object matches a shown task, so a refill is requested and the
                // search repeats. This uses up one of the 20 rounds, the cap that stops a list
                // which never empties from looping for ever; the check after the loop then fails.
                tasks.request_refill();
                continue;
            }
            tasks.take_obj(target->get());
            // Erasing destroys the object, so it must follow take_obj(); the same object cannot be
            // found again in a later round.
            objs.erase(target);
        }
        EXPECT_EQ(tasks.open_tasks(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, FixtureLevelsTest, ::testing::Values("by_keys", "by_image"));

} // namespace
} // namespace leveltest
