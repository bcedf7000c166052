// The by-title fixture level played to its end.
#include "PlayFixture.h"

#include "tests/platform/ScratchFolder.h"

namespace gametest {
namespace {

class PlayFixtureTest : public PlayFixture {
protected:
    // The placement file the places give, written by the fixture level's layout (whose chest
    // gives the levels), is the level's committed one; BRAKKEN_UPDATE_GOLDEN=1 rewrites it.
    void expect_committed_places(const std::list<Place>& places, const std::string& level)
    {
        LevelMarking& layout = start(1).level_marking();
        layout.set_places(places);
        // A folder of this test's own: the placement tests run side by side.
        const platform::test::ScratchFolder scratch;
        layout.m_name = scratch / "places";
        layout.write_places();
        auto bytes = [](const std::filesystem::path& path) {
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::string written = bytes(scratch / "places.dat");
        const std::filesystem::path committed = kFolder / (level + ".dat");
        if (std::getenv("BRAKKEN_UPDATE_GOLDEN"))
            std::ofstream(committed, std::ios::binary) << written;
        EXPECT_EQ(bytes(committed), written) << "BRAKKEN_UPDATE_GOLDEN=1 rewrites " << committed;
    }
    // Plays up to the chest's continuation; the events of each step are checked.
    void play_to_the_chest()
    {
        EXPECT_EQ(events_since(0), (std::vector<std::string>{"5 objects ready"}));
        m_game->update(0.033f);
        size_t mark = m_creator->m_log.size();
        click("chest");
        EXPECT_EQ(events_since(mark), (std::vector<std::string>{"20 bad click"}));
        mark = m_creator->m_log.size();
        click("cup");
        click("vase");
        EXPECT_EQ(events_since(mark), (std::vector<std::string>{"8 take cup", "8 take vase"}));
        mark = m_creator->m_log.size();
        m_game->update(0.033f);
        EXPECT_EQ(events_since(mark), (std::vector<std::string>{"12 task target chest state 0"}));
        mark = m_creator->m_log.size();
        click("key");
        click("chest");
        EXPECT_EQ(events_since(mark), (std::vector<std::string>{"8 take key item", "9 unlock chest"}));
        // While it opens, the chest is neither clickable nor announced as the target again.
        mark = m_creator->m_log.size();
        m_game->update(0.033f);
        EXPECT_TRUE(events_since(mark).empty());
        EXPECT_FALSE(m_game->find_dyn_obj("chest").lock()->m_active);
        EXPECT_EQ(m_creator->run_unlocks(), 1u);
    }
};

TEST_F(PlayFixtureTest, ThePlacementFileIsTheOneTheFixtureDescribes)
{
    // Two free places for the titles, the key in its own place.
    std::list<Place> places;
    for (float x : {150.0f, 650.0f})
        places.emplace_back(Presentation(0, 0, {x, 150.0f}, 20, true));
    places.emplace_back(Presentation(0, 0, {150.0f, 450.0f}, 20, true));
    places.back().m_obj_name = "key";

    expect_committed_places(places, kLevel);
}

TEST_F(PlayFixtureTest, TheLockedTaskPlacementFileIsTheOneItsLevelDescribes)
{
    // The level "locked_task": its one task, a coin, lies in the chest the key opens (a free
    // place the chest carries, hidden while the chest is shut), and the key lies about. Its chest
    // is the fixture's.
    std::list<Place> places;
    Place in_chest("chest", 2, Presentation(0, 0, {400.0f, 440.0f}, 30, true));
    in_chest.m_presentations[0].m_shown = false;
    places.push_back(in_chest);
    places.emplace_back(Presentation(0, 0, {150.0f, 450.0f}, 20, true));
    places.back().m_obj_name = "key";

    expect_committed_places(places, "data/logic/levels/locked_task");
}

TEST_F(PlayFixtureTest, EverySeedPlaysTheLevelToItsEnd)
{
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE(seed);
        start(seed);
        ASSERT_EQ(m_game->objs().size(), 4u);
        play_to_the_chest();
        const size_t mark = m_creator->m_log.size();
        m_game->update(0.033f);
        EXPECT_EQ(events_since(mark), (std::vector<std::string>{"10 next state chest state 1"}));
        EXPECT_EQ(m_game->mission()->state(), Mission::complete_state);
        if (HasFailure())
            return;
    }
}

TEST_F(PlayFixtureTest, LosingTheLastLifeAsTheChestOpensFailsTheLevel)
{
    start(7, 1);
    play_to_the_chest();
    m_game->lose_life();
    m_game->update(0.033f);
    EXPECT_EQ(m_game->mission()->state(), Mission::failed);
}

} // namespace
} // namespace gametest
