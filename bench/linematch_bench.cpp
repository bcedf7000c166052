// The line-matching game's searches of a board, the test for a possible move and the hint,
// beside the solver's own search of the same boards (flat arrays, every shift of every line),
// over 10,000 seeded 8 x 8 and 16 x 16 boards of five kinds and runs of three; and the making of
// an 8 x 8 board with its pictures cached.
#include "LineMatchSeam.h"
#include "LineMatchSolver.h"
#include "MiniGamesXml.h"
#include "RunWithRatios.h"
#include "TestStage.h"
#include "library/ui/XmlFile.h"
#include "linematch/LineMatch.h"
#include "linematch/LineMatchElement.h"
#include "linematch/LineMatchSettings.h"
#include "tests/platform/ScratchFolder.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using tovak::linematch::LineMatch;
using tovak::linematch::LineMatchElement;
using tovak::linematch::LineMatchSettings;

constexpr int kBoards = 10000;
const char* const kIds[] = {"ruby", "emerald", "sapphire", "topaz", "amethyst"};

// A game of one board size with an element of every kind ready for every cell, and the seeded
// boards it made, each kept as the game's own array of cells so that laying a board out is a swap.
struct Stage {
    minigametest::TestStage host{1};
    platform::test::ScratchFolder folder;
    std::unique_ptr<LineMatchSettings> settings;
    LineMatch game;
    std::vector<std::vector<std::shared_ptr<LineMatchElement>>> pool;
    std::vector<minigametest::LineMatchBoard> boards;
    std::vector<std::vector<std::shared_ptr<LineMatchElement>>> laid_out;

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
            std::vector<std::shared_ptr<LineMatchElement>> cells(boards.back().kinds.size());
            for (size_t c = 0; c < cells.size(); ++c)
                cells[c] = pool[static_cast<size_t>(boards.back().kinds[c])][c];
            laid_out.push_back(std::move(cells));
        }
    }
};

Stage& stage(int side)
{
    static Stage eight(8), sixteen(16);
    return side == 8 ? eight : sixteen;
}

// The game's test for a possible move and its hint over every board, beside the solver's search of
// the same boards (goal: within 2 x).
void BM_Search(benchmark::State& state)
{
    Stage& s = stage(static_cast<int>(state.range(0)));
    auto game = [&] {
        using Seam = tovak::linematch::LineMatchSeam;
        for (auto& cells : s.laid_out) {
            Seam::swap_board(s.game, cells);
            benchmark::DoNotOptimize(s.game.needs_shuffle());
            Seam::show_hint(s.game);
            Seam::clear_hint(s.game);
            Seam::swap_board(s.game, cells);
        }
    };
    auto solver = [&] {
        for (const auto& board : s.boards)
            benchmark::DoNotOptimize(minigametest::find_move(board, 3));
    };
    Bench::Contest(state, {{"game", game}, {"solver", solver}}, {{"solver", 2.0}});
}

// The making of an 8 x 8 board (goal: under 50 us).
void BM_Generate8(benchmark::State& state)
{
    Stage& s = stage(8);
    Bench::Contest(state, {{"shuffle", [&] { s.game.shuffle(); }}}, {{"", 50.0}});
}

} // namespace

BENCHMARK(BM_Search)->ArgName("side")->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate8)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
