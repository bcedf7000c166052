// The editor's check of a pairs level of 300 places (20 trial fillings without fillers) beside one
// filling of the same level at its percentage, both measured in one run (goal: the check under
// 200 ms, medians).
#include "RunWithRatios.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "logic/Game.h"
#include "logic/LevelFiles.h"
#include "logic/NecessaryObjectsPairs.h"
#include "logic/StaticObjData.h"
#include "logic/TasksListPairs.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <string>
#include <vector>

namespace {

using namespace tovak::brakken::logic;

constexpr int kPlaces = 300;
constexpr int kTitles = 10;
constexpr int kObjectsPerTitle = 4;
constexpr float kPercentage = 100.0f;

// A level of 300 places, a third of them on shelves (only the first half of the titles fit
// those), ten of them pre-filled; forty objects of ten titles; 40 pairs by number, three titles
// required.
struct PairsLevel {
    Game game{nullptr}; // it only lends its catalogue: nothing is asked of a creator or the files
    NecessaryObjectsPairs pairs{TasksListPairs::num};
    std::vector<Place> places;

    PairsLevel()
    {
        ObjsDataManager::Data& data = game.objs_data().data();
        for (int t = 0; t < kTitles; ++t) {
            for (int k = 0; k < kObjectsPerTitle; ++k) {
                const std::string name = "obj" + std::to_string(t) + "_" + std::to_string(k);
                auto look = boost::make_shared<PresentationData>();
                look->m_file_name = name + ".png";
                look->m_title_key = "title" + std::to_string(t);
                if (t < kTitles / 2)
                    look->m_keys.add("shelf");
                data.presentations[look->m_file_name] = look;
                auto object = boost::make_shared<StaticObjData>();
                object->set(name, look->m_file_name);
                object->m_randomable = true;
                data.objects[name] = object;
            }
        }
        for (int i = 0; i < kPlaces; ++i) {
            Place place(Presentation(
                0, 0, {static_cast<float>(i % 20) * 40.0f, static_cast<float>(i / 20) * 40.0f}, 100, true));
            if (i % 3 == 0)
                place.m_keys.add("shelf");
            if (i % 30 == 1)
                place.m_obj_name = "obj" + std::to_string(i % kTitles) + "_0";
            places.push_back(place);
        }
        pairs.m_num = 40;
        pairs.m_output_group = 5;
        pairs.m_titles = {"title0", "title7", "title3"};
    }
};

PairsLevel& Level()
{
    static PairsLevel level;
    return level;
}

// The editor's fillability check beside one filling of the same level, in turns (goal: the
// check under 200 ms).
void BM_CanFill(benchmark::State& state)
{
    PairsLevel& level = Level();
    Engine::SeedRuntimeRand(1);
    bool answer = false;
    Bench::Contest(state,
        {{"ours", [&] { benchmark::DoNotOptimize(answer = level.pairs.can_fill(level.game, level.places)); }},
            {"fill",
                [&] {
                    AutoMarkingResult result = level.pairs.fill(level.game, level.places, kPercentage);
                    benchmark::DoNotOptimize(result.placements.data());
                }}},
        {{"", 200000.0}});
    state.SetLabel(answer ? "can fill" : "cannot fill");
}

BENCHMARK(BM_CanFill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
