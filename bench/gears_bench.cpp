// One frame of the gears game as the host runs it: the pass that marks the axes a gear would snap
// to (what Gears::draw does first) and the update, on a board of 64 axes with 32 gears in one
// chain, 8 loose gears and a reach over the whole board; beside the same frame with the plain
// search of every axis, pair of gears and chain between them. The targets of both are checked to
// be the same before they are timed.
#include "RunWithRatios.h"
#include "gears/Gear.h"
#include "gears/Gears.h"
#include "gears/GearsSettings.h"
#include "tests/support/minigames/GearsOracle.h"
#include "tests/support/minigames/GearsTestBoard.h"
#include "tests/support/minigames/TestPictures.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using tovak::gears::Gear;
using tovak::gears::Gears;
using tovak::gears::GearsSettings;
using tovak::math::Point2f;

struct Board {
    std::unique_ptr<minigametest::TestPictures> pictures;
    std::unique_ptr<Gears> game;
    bool made = false;
};

// The chain zigzags along a row (each gear 51.97 from the next, 90 from the one after). Beside each
// chain gear a free axis stands where a gear would mesh with it and with its two neighbours, so
// that every free axis is a candidate the loop test must refuse. The loose gears lie below.
Board& board()
{
    static Board instance;
    if (instance.made)
        return instance;
    instance.made = true;
    instance.pictures = std::make_unique<minigametest::TestPictures>();
    instance.pictures->add("gears/axis", 9, 9);
    instance.pictures->add("gears/axis_busy", 9, 9);
    const Bench::TempFolder folder("brakken-gears-bench");
    GearsSettings s = minigametest::plain_gears_settings((folder.Path() / "gears.xml").string(), {}, {});
    s.m_gear_types = {{"ten", 10}};
    s.m_gear_counts = {38};
    for (int k = 0; k < 32; ++k)
        s.m_points.push_back({40.0f + 45.0f * static_cast<float>(k), 100.0f + static_cast<float>(k % 2) * 26.0f});
    for (int k = 0; k < 32; ++k)
        s.m_points.push_back({40.0f + 45.0f * static_cast<float>(k), k % 2 ? 74.1f : 151.9f});
    s.m_start_point = 0;
    s.m_finish_point = 31;
    s.m_start_speed = 1.0f;
    s.m_field_min = {1500, 100};
    s.m_field_max = {1600, 800};
    s.m_attach_distance = 3000.0f;
    instance.game = std::make_unique<Gears>();
    Gears& game = *instance.game;
    game.create(s);
    // Gears 2 to 31 complete the chain; 32 to 39 stay loose.
    for (int k = 1; k < 31; ++k)
        game.attach_to_axis(game.gears()[k + 1], k);
    for (int i = 0; i < 200; ++i)
        game.update(0.02f);
    for (int i = 0; i < 8; ++i)
        game.gears()[32 + i]->set_position({150.0f + 160.0f * static_cast<float>(i), 760.0f});
    return instance;
}

std::vector<bool> literal_targets(const Gears& game)
{
    std::vector<bool> targets(game.axes().size(), false);
    for (const auto& gear : game.gears()) {
        const int axis = minigametest::literal_find_attach_axis(game, *gear);
        if (axis != -1)
            targets[axis] = true;
    }
    return targets;
}

bool board_is_ready(benchmark::State& state)
{
    Gears& game = *board().game;
    int on_axes = 0;
    for (const auto& gear : game.gears())
        on_axes += gear->is_attached();
    if (on_axes != 32 || !game.is_complete()) {
        state.SkipWithError("the chain did not form");
        return false;
    }
    if (game.attach_targets() != literal_targets(game)) {
        state.SkipWithError("the targets differ from the plain search's");
        return false;
    }
    return true;
}

// The frame beside the same frame with the plain search (goals: under 1000 us, at least 20 x faster).
void BM_GearsFrame(benchmark::State& state)
{
    if (!board_is_ready(state))
        return;
    Gears& game = *board().game;
    auto frame = [&] {
        benchmark::DoNotOptimize(game.attach_targets());
        game.update(0.02f);
    };
    auto plain = [&] {
        benchmark::DoNotOptimize(literal_targets(game));
        game.update(0.02f);
    };
    Bench::Contest(state, {{"frame", frame}, {"plain", plain}}, {{"plain", 0.05}, {"", 1000.0}});
}
BENCHMARK(BM_GearsFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const int result = Bench::RunWithRatios(argc, argv);
    board().game.reset();
    board().pictures.reset();
    return result;
}
