#pragma once
// The by-title fixture level played headless from its data folder, as the play tool plays it: two
// titles shown at once, a key item, and a chest locked by it as the level's closing action.
#include "Core/XmlLevelFiles.h"
#include "TestGameCreator.h"
#include "engine/toolbox/RuntimeRandom.h"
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

using namespace tovak::brakken::logic;
using leveltest::TestGameCreator;

inline const std::filesystem::path kFolder = std::filesystem::path(BRAKKEN_TEST_DATA) / "logic" / "play";
inline const char* const kLevel = "data/logic/levels/fixture";

class PlayFixture : public ::testing::Test {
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
        m_creator->m_history.m_items = m_start_items;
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
        m_creator->m_mouse = obj->m_presentation->m_point;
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

    std::filesystem::path m_previous;
    std::unique_ptr<TestGameCreator> m_creator;
    // The held items of the play history the game starts from.
    std::vector<tovak::brakken::logic::HeldItem> m_start_items;
    std::unique_ptr<Game> m_game;
};

} // namespace gametest
