#pragma once
// A level written to a scratch folder, a catalogue filled in code, and the game that loads them.
#include "Core/XmlLevelFiles.h"
#include "TestGameCreator.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "library/LogStream.h"
#include "logic/Game.h"
#include "logic/LevelLoadError.h"
#include "logic/StaticObjData.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

namespace leveltest {

using namespace tovak::brakken::logic;

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::temp_directory_path() / "brakken_levels"
            / (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_creator = std::make_unique<TestGameCreator>(level_name());
    }
    void TearDown() override
    {
        // Written now: a log flushed only at exit would meet the file layer's caches already gone.
        tovak::flush_log_stream();
        std::filesystem::remove_all(m_folder);
    }

    std::string level_name() const { return (m_folder / "level").string(); }

    // The level file: `body` inside <level> of a document root.
    void write_level(const std::string& body) const
    {
        std::ofstream(level_name() + ".xml") << "<file><level>" << body << "</level></file>";
    }
    void write_bytes(const std::string& path, const std::string& bytes) const
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string read_bytes(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A static catalogue object whose presentation (named after it) has the title and keys.
    void catalogue(const std::string& name, const std::string& title, std::initializer_list<const char*> keys = {},
        bool randomable = true, bool item = false)
    {
        ObjsDataManager objects = m_creator->catalogue();
        auto look = boost::make_shared<PresentationData>();
        look->m_file_name = name + ".png";
        look->m_title_key = title;
        for (const char* key : keys)
            look->m_keys.add(key);
        objects.data().presentations[look->m_file_name] = look;
        auto object = boost::make_shared<StaticObjData>();
        object->set(name, look->m_file_name);
        object->m_randomable = randomable;
        object->m_item = item;
        objects.data().objects[name] = object;
    }

    // A new game on the level, loaded, with the generator seeded.
    Game& start(uint32_t seed = 1)
    {
        m_game = std::make_unique<Game>(*m_creator, boost::make_shared<tovak::brakken::core::XmlLevelFiles>());
        Engine::SeedRuntimeRand(seed);
        m_game->init();
        return *m_game;
    }
    // The text of the LevelLoadError that loading raises, or "no error".
    std::string load_error()
    {
        try {
            start();
        } catch (const LevelLoadError& error) {
            return error.what();
        }
        return "no error";
    }

    std::filesystem::path m_folder;
    std::unique_ptr<TestGameCreator> m_creator;
    std::unique_ptr<Game> m_game;
};

// Level file pieces.
inline std::string by_title(const std::string& objects_attributes, const std::string& extra = {})
{
    return "<play_params play_mode=\"by_title\" " + extra + "><necessary_objects " + objects_attributes
        + "/></play_params>";
}
inline const char* const kOneWindow
    = "<window0 position=\"0;0\" dimensions=\"800;600\"/><plane0 dimensions=\"800;600\"/>";

// A place at that point with those keys (plane 0, level 100).
inline Place make_place(float x, std::initializer_list<const char*> keys = {}, const std::string& obj = {})
{
    Place place(Presentation(0, 0, {x, 10.0f}, 100, true));
    for (const char* key : keys)
        place.m_keys.add(key);
    place.m_obj_name = obj;
    return place;
}

} // namespace leveltest
