// The line-matching game's searches of a board, the test for a possible move and the hint,
// beside the solver's own search of the same boards (flat arrays, every shift of every line),
// over 10,000 seeded 8 x 8 and 16 x 16 boards of five kinds and runs of three; and the making of
// an 8 x 8 board with its pictures cached.
#include "LineMatchSolver.h"
#include "MiniGamesXml.h"
#include "RunWithRatios.h"
#include "TestStage.h"
#include "library/ui/XmlFile.h"
#include "linematch/LineMatch.h"
#include "linematch/LineMatchElement.h"
#include "linematch/LineMatchImpl.h"
#include "linematch/LineMatchSettings.h"
#include "tests/platform/ScratchFolder.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using tovak::linematch::LineMatch;
using tovak::linematch::LineMatchElement;
using tovak::linematch::LineMatchSettings;

constexpr int kBoards = 10000;
const char* const kIds[] = {"ruby", "emerald", "sapphire", "topaz", "amethyst"};

// A game of one board size with an element of every kind ready for every cell, so that any board
// is laid out by pointers, and the seeded boards it made.
struct Stage {
    minigametest::TestStage host{1};
    platform::test::ScratchFolder folder;
    std::unique_ptr<LineMatchSettings> settings;
    LineMatch game;
    std::vector<std::vector<std::shared_ptr<LineMatchElement>>> pool;
    std::vector<minigametest::LineMatchBoard> boards;

    explicit Stage(int side)
    {
        host.pictures.serve_any(40, 40);
        minigametest::MiniGamesXml xml;
        xml.set("lm/board/@rows_cols", std::to_string(side) + ";" + std::to_string(side))
            .set("lm/@cells_images_dir", "data/lm")
            .set("lm/consume/@num", "3")
            .set("lm/@num_consume_for_complete", "60");
        for (int k = 0; k < 5; ++k)
            for (const char* state : {"normal0", "normal1", "active", "disappear", "hint"}) {
                xml.set("lm/element" + std::to_string(k) + "/@id", kIds[k]);
                xml.set("lm/element" + std::to_string(k) + "/states/" + state + "/@rows_in_animation", "1");
            }
        const auto document = xml.load(folder / "mini_games.xml");
        settings = std::make_unique<LineMatchSettings>(
            *document, "lm", [] { return tovak::math::Point2<int>{}; }, nullptr);
        game.create(*settings);
        for (int k = 0; k < 5; ++k) {
            pool.emplace_back();
            for (int i = 0; i < side * side; ++i)
                pool.back().push_back(
                    std::make_shared<LineMatchElement>(game, tovak::linematch::Cell{i % side, i / side}, k));
        }
        for (int i = 0; i < kBoards; ++i) {
            game.shuffle();
            boards.push_back(minigametest::LineMatchBoard::read(game));
        }
    }
    void lay_out(const minigametest::LineMatchBoard& board)
    {
        LineMatch::Impl_& d = game.impl();
        for (size_t i = 0; i < board.kinds.size(); ++i)
            d.cells[i] = pool[static_cast<size_t>(board.kinds[i])][i];
    }
};

Stage& stage(int side)
{
    static Stage eight(8), sixteen(16);
    return side == 8 ? eight : sixteen;
}

using Clock = std::chrono::steady_clock;

// The time `search` takes over every board, each laid out first (not timed).
template <class Search>
void time_boards(benchmark::State& state, Search search)
{
    Stage& s = stage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Clock::duration spent{};
        for (const auto& board : s.boards) {
            s.lay_out(board);
            const auto start = Clock::now();
            search(s, board);
            spent += Clock::now() - start;
            s.game.impl().clear_hint();
        }
        state.SetIterationTime(std::chrono::duration<double>(spent).count());
    }
}

void BM_GameSearch(benchmark::State& state)
{
    time_boards(state, [](Stage& s, const minigametest::LineMatchBoard&) {
        benchmark::DoNotOptimize(s.game.needs_shuffle());
        s.game.impl().show_hint();
    });
}

void BM_SolverSearch(benchmark::State& state)
{
    time_boards(state, [](Stage&, const minigametest::LineMatchBoard& board) {
        benchmark::DoNotOptimize(minigametest::find_move(board, 3));
    });
}

void BM_Generate8(benchmark::State& state)
{
    Stage& s = stage(8);
    for (auto _ : state)
        s.game.shuffle();
}

class SearchReporter : public MedianTimeReporter {
public:
    void PrintRatios() const
    {
        std::printf("\n%-6s %16s %16s %14s\n", "board", "game ms/10000", "solver ms/10000", "game/solver");
        for (const char* side : {"8", "16"}) {
            const double game = median(std::string("BM_GameSearch/") + side);
            const double solver = median(std::string("BM_SolverSearch/") + side);
            std::printf("%-6s %16.3f %16.3f %14.2f\n", side, game, solver, solver > 0.0 ? game / solver : 0.0);
        }
        std::printf(
            "\nGoal: the game's needs_shuffle plus show_hint within 2 x the solver's search; an 8 x 8 board made "
            "in under 50 us (BM_Generate8: %.1f us).\n",
            median("BM_Generate8") * 1000.0);
    }
};

} // namespace

BENCHMARK(BM_GameSearch)
    ->Arg(8)
    ->Arg(16)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_SolverSearch)
    ->Arg(8)
    ->Arg(16)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_Generate8)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

int main(int argc, char** argv) { return RunWithRatios<SearchReporter>(argc, argv); }
