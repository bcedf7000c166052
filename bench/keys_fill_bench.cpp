// The editor's check of a by-keys level of 300 places (a third of them keyed, 20 pre-filled, four
// groups of 15 objects): `can_fill` beside one `fill` of the same level, both measured in one run.
#include "Core/XmlLevelFiles.h"
#include "RunWithRatios.h"
#include "logic/Game.h"
#include "logic/NecessaryObjects.h"
#include "logic/StaticObjData.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace tovak::brakken::logic;

const char* const kKeys[] = {"fruit", "tool", "red", "tall"};

// A creator that gives the game only a catalogue and the level's name.
class BenchCreator : public GameCreator {
public:
    explicit BenchCreator(std::string name) : m_name(std::move(name))
    {
        for (int i = 0; i < 60; ++i) {
            const std::string name_i = "obj" + std::to_string(i);
            auto look = boost::make_shared<PresentationData>();
            look->m_file_name = name_i + ".png";
            look->m_title_key = name_i;
            look->m_keys.add(kKeys[i % 4]);
            m_objects.data().presentations[look->m_file_name] = look;
            auto object = boost::make_shared<StaticObjData>();
            object->set(name_i, look->m_file_name);
            object->m_randomable = true;
            m_objects.data().objects[name_i] = object;
        }
    }
    boost::shared_ptr<Mission> make_mission() override { return {}; }
    // The game calls these as it adds, removes and places objects and posts its events: they do
    // nothing here.
    ObjCallback obj_added_callback() override
    {
        return [](boost::weak_ptr<Obj>) {};
    }
    ObjQueryCallback obj_query_callback() override { return {}; }
    ObjCallback obj_removed_callback() override
    {
        return [](boost::weak_ptr<Obj>) {};
    }
    GameActionCallback game_action_callback() override
    {
        return [](boost::shared_ptr<GameAction>) {};
    }
    MousePointCallback mouse_point_callback() override { return {}; }
    // No object is ever drawn or clicked: none has a shape.
    ObjShapeCallback obj_shape_callback() override
    {
        return [](const MaterialObj*) { return boost::shared_ptr<Shape>(); };
    }
    // The level has no objects of its own: every element read is empty.
    PresentationReaderCallback presentation_reader_callback() override
    {
        return [](const std::string&, const std::string&, const std::string&) { return std::string(); };
    }
    ObjReaderCallback dyn_obj_reader_callback() override
    {
        return [](const std::string&, const std::string&) { return std::string(); };
    }
    ObjReaderCallback static_obj_reader_callback() override { return {}; }
    ObjsDataManager objs_data() override { return m_objects; }
    PlayHistory play_history() override { return {}; }
    std::string level_name() override { return m_name; }

private:
    std::string m_name;
    ObjsDataManager m_objects;
};

// The level written once to a folder of this run's own and loaded.
Game& KeysLevel()
{
    static Bench::TempFolder folder("brakken-keys-bench");
    static std::unique_ptr<BenchCreator> creator;
    static std::unique_ptr<Game> game = [] {
        const std::string name = (folder.Path() / "level").string();
        std::ofstream(name + ".xml") << "<file><level><play_params play_mode=\"by_keys\" "
                                        "random_filling_percentage=\"50\"><necessary_objects output_group=\"4\">"
                                        "<group0 title=\"fruits\" num=\"15\" key0=\"fruit\"/>"
                                        "<group1 title=\"tools\" num=\"15\" key0=\"tool\"/>"
                                        "<group2 title=\"reds\" num=\"15\" key0=\"red\"/>"
                                        "<group3 title=\"talls\" num=\"15\" key0=\"tall\"/>"
                                        "</necessary_objects></play_params>"
                                        "<window0 position=\"0;0\" dimensions=\"800;600\"/>"
                                        "<plane0 dimensions=\"800;600\"/></level></file>";
        LevelMarking writer;
        writer.m_name = name;
        for (int i = 0; i < 300; ++i) {
            Place place(Presentation(0, 0, {static_cast<float>(i), 10.0f}, 100, true));
            if (i % 3 == 0)
                place.m_keys.add(kKeys[(i / 3) % 4]);
            else if (i % 15 == 1)
                place.m_obj_name = "obj" + std::to_string(i % 60);
            writer.m_places.push_back(place);
        }
        writer.write_places();
        creator = std::make_unique<BenchCreator>(name);
        auto made = std::make_unique<Game>(*creator, boost::make_shared<tovak::brakken::core::XmlLevelFiles>());
        made->init();
        return made;
    }();
    return *game;
}

// The editor's check beside one filling of the same level, in turns (goal: the check under 200 ms).
void BM_CanFill(benchmark::State& state)
{
    Game& game = KeysLevel();
    Bench::Contest(state,
        {{"ours", [&] { benchmark::DoNotOptimize(game.level_marking().can_fill(game)); }},
            {"fill", [&] { benchmark::DoNotOptimize(game.level_marking().auto_marking(game)); }}},
        {{"", 200000.0}});
}

BENCHMARK(BM_CanFill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
