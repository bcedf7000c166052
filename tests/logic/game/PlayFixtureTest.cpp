// The by-title fixture level played headless from its data folder, as the play tool plays it: two
// titles shown at once, a key item, and a chest locked by it as the level's closing action.
#include "Core/XmlLevelFiles.h"
#include "TestGameCreator.h"
#include "engine/app/toolbox/RuntimeRandom.h"
#include "library/LogStream.h"
#include "library/ui/Config.h"
#include "logic/DynamicObj.h"
#include "logic/Game.h"
#include "logic/GameSettings.h"
#include "logic/Mission.h"
#include "logic/StaticObj.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace gametest {
namespace {

using namespace tovak::brakken::logic;
using leveltest::TestGameCreator;

const std::filesystem::path kFolder = std::filesystem::path(BRAKKEN_TEST_DATA) / "logic" / "play";
const char* const kLevel = "data/logic/levels/fixture";

class PlayFixtureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tovak::ui::app_config().refresh_values();
        game_settings() = GameSettings();
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(kFolder);
    }
    void TearDown() override
    {
        m_game.reset();
        m_creator.reset();
        tovak::flush_log_stream();
        std::filesystem::current_path(m_previous);
    }

    Game& start(uint32_t seed, int32_t lives = 3)
    {
        m_game.reset();
        m_creator = std::make_unique<TestGameCreator>(kLevel);
        m_creator->reader().reload(false);
        m_creator->m_history.m_lives = lives;
        m_game = std::make_unique<Game>(boost::make_shared<tovak::brakken::core::XmlLevelFiles>());
        Engine::SeedRuntimeRand(seed);
        m_game->init(*m_creator);
        return *m_game;
    }
    MaterialObj* named(const std::string& name) const
    {
        for (const auto& obj : m_game->objs()) {
            auto* material = dynamic_cast<MaterialObj*>(obj.get());
            if (material && material->m_name == name)
                return material;
        }
        return nullptr;
    }
    // Clicks the middle of the object, which the fixture's level shows at its point.
    void click(const std::string& name)
    {
        MaterialObj* obj = named(name);
        ASSERT_TRUE(obj) << name;
        m_creator->m_mouse = obj->m_presentation.m_point;
        m_game->on_click();
    }
    std::vector<std::string> events_since(size_t first) const
    {
        std::vector<std::string> lines;
        for (size_t i = first; i < m_creator->m_log.size(); ++i) {
            const std::string& line = m_creator->m_log[i];
            if (line[0] >= '0' && line[0] <= '9')
                lines.push_back(line);
        }
        return lines;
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

    std::filesystem::path m_previous;
    std::unique_ptr<TestGameCreator> m_creator;
    std::unique_ptr<Game> m_game;
};

TEST_F(PlayFixtureTest, ThePlacementFileIsTheOneTheFixtureDescribes)
{
    // Two free places for the titles, the key in its own place.
    std::list<Place> places;
    for (float x : {150.0f, 650.0f})
        places.emplace_back(Presentation(0, 0, {x, 150.0f}, 20, true));
    places.emplace_back(Presentation(0, 0, {150.0f, 450.0f}, 20, true));
    places.back().m_obj_name = "key";

    LevelMarking& layout = start(1).level_marking();
    layout.set_places(places);
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "brakken_play_fixture";
    std::filesystem::create_directories(scratch);
    layout.m_name = (scratch / "fixture").string();
    layout.write_places();
    auto bytes = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string written = bytes(scratch / "fixture.dat");
    std::filesystem::remove_all(scratch);
    const std::filesystem::path committed = kFolder / (std::string(kLevel) + ".dat");
    if (std::getenv("BRAKKEN_UPDATE_GOLDEN"))
        std::ofstream(committed, std::ios::binary) << written;
    EXPECT_EQ(bytes(committed), written) << "BRAKKEN_UPDATE_GOLDEN=1 rewrites " << committed;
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
