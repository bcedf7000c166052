// A frame of the pipe game (every element's update and the completion test) on a 12 x 12 board
// with four joined pairs, beside the same frame with every lit test and the completion test made
// by the literal searches, one search per question and nothing kept; both must find the same lit
// cells. A second case turns one element all the time, so that the flow is found anew whenever an
// element changes.
#include "MiniGamesXml.h"
#include "PipeSolver.h"
#include "RunWithRatios.h"
#include "TestStage.h"
#include "library/ui/XmlFile.h"
#include "pipe/PipeConnection.h"
#include "pipe/PipeElement.h"
#include "pipe/PipeSettings.h"
#include "tests/platform/ScratchFolder.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using tovak::pipe::Cell;
using tovak::pipe::PipeConnection;
using tovak::pipe::PipeElement;

constexpr int kSide = 12;
constexpr float kDt = 1.0f / 60.0f;

// Four springs on the left pour along rows 1, 4, 7 and 10 into basins on the right; the other rows
// hold turnable corners and straights.
struct Stage {
    minigametest::TestStage host{5};
    platform::test::ScratchFolder folder;
    std::unique_ptr<tovak::pipe::PipeSettings> settings;
    PipeConnection game;
    bool same_lit = true;

    Stage()
    {
        host.pictures.serve_any(40, 40);
        minigametest::MiniGamesXml xml;
        xml.set("pipe/elements/@size", "40;40").set("pipe/elements/@time_activation", "0.5");
        const char* kinds[][3] = {{"src", "U", ""}, {"dst", "U", ""}, {"straight", "UD", ""}, {"corner", "UR", ""}};
        for (int k = 0; k < 4; ++k) {
            const std::string base = "pipe/elements/element" + std::to_string(k);
            xml.set(base + "/@id", kinds[k][0])
                .set(base + "/@connection0", kinds[k][1])
                .set(base + "/@rows_in_animations", "1");
            xml.set(base + "/@animation_time", "0.2");
        }
        xml.set("b/board/@rows_cols", "12;12").set("b/board/@cells_images_dir", "data/pipe");
        int pair = 0;
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c) {
                const std::string cell = "b/board/cell_" + std::to_string(r) + "_" + std::to_string(c);
                const bool path = r % 3 == 1;
                if (path && c == 0)
                    xml.set(cell + "/@element_id", "src").set(cell + "/@situation", "1");
                else if (path && c == kSide - 1)
                    xml.set(cell + "/@element_id", "dst").set(cell + "/@situation", "3");
                else
                    xml.set(cell + "/@element_id", path || (r + c) % 2 == 0 ? "straight" : "corner");
                if (path && c == 0) {
                    const std::string need = "b/board/need_connect" + std::to_string(pair++);
                    xml.set(need + "/@cell0", std::to_string(r) + ";0")
                        .set(need + "/@cell1", std::to_string(r) + ";11");
                }
            }
        const auto document = xml.load(folder / "mini_games.xml");
        settings = std::make_unique<tovak::pipe::PipeSettings>(
            *document, "b",
            [] {
                return tovak::math::Point2<int>{-1, -1};
            },
            nullptr);
        game.create(*settings);
        for (int r = 1; r < kSide; r += 3)
            for (int c = 1; c < kSide - 1; ++c)
                game.element({c, r})->set_rotation(1);
        game.update(kDt);
        same_lit = game.is_complete() && minigametest::literal_is_complete(game);
        const std::vector<bool> literal = minigametest::literal_lit_cells(game);
        for (int i = 0; i < kSide * kSide; ++i)
            same_lit = same_lit && game.is_lit({i % kSide, i / kSide}) == literal[static_cast<size_t>(i)];
    }
};

Stage& stage()
{
    static Stage made;
    return made;
}

// A frame beside the same frame with each idle element's lit test and the completion test made by
// the literal searches (goals: under 100 us and at least 10 x faster).
void BM_Frame(benchmark::State& state)
{
    Stage& s = stage();
    if (!s.same_lit) {
        state.SkipWithError("the flow differs from the literal searches");
        return;
    }
    auto frame = [&] {
        s.game.update(kDt);
        benchmark::DoNotOptimize(s.game.is_complete());
    };
    auto literal = [&] {
        s.game.update(kDt);
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c)
                if (s.game.element({c, r})->state() == PipeElement::idle)
                    benchmark::DoNotOptimize(minigametest::literal_is_lit(s.game, {c, r}));
        benchmark::DoNotOptimize(minigametest::literal_is_complete(s.game));
    };
    Bench::Contest(state, {{"frame", frame}, {"literal", literal}}, {{"literal", 0.1}, {"", 100.0}});
}

// A filler element turns without end: the flow is found again at each of its changes.
void BM_FrameWhileTurning(benchmark::State& state)
{
    Stage& s = stage();
    PipeElement& turning = *s.game.element({5, 5});
    auto frame = [&] {
        if (turning.state() == PipeElement::idle)
            turning.start_turn(0);
        s.game.update(kDt);
        benchmark::DoNotOptimize(s.game.is_complete());
    };
    Bench::Contest(state, {{"turning", frame}});
}

} // namespace

BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWhileTurning)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
