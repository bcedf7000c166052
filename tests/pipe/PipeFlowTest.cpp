// The flow of the pipe board: which pairs are joined and which cells are lit, each board checked
// against the literal searches; the board's start and the presses that reach no element.
#include "PipeFixture.h"

namespace pipetest {
namespace {

struct FlowCase {
    const char* name;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::vector<int>> pairs;
    bool complete;
    std::vector<Cell> lit;
};

TEST_F(PipeTest, TheFlowJoinsPairsAndLightsWhatItReaches)
{
    const FlowCase cases[] = {
        {"no pairs", {{"|0", "L0"}}, {}, true, {}},
        {"a straight run", {{"s1", "|1", "t3"}}, {{0, 0, 2, 0}}, true, {{1, 0}, {2, 0}}},
        {"a cross passes straight through", {{"s1", "+0", "t3"}}, {{0, 0, 2, 0}}, true, {{1, 0}, {2, 0}}},
        {"downwards too", {{"s2"}, {"+1"}, {"t0"}}, {{0, 0, 0, 2}}, true, {{0, 1}, {0, 2}}},
        {"a cross does not turn the flow", {{".0", "t2", ".0"}, {"s1", "+0", "|1"}}, {{0, 1, 1, 0}}, false,
            {{1, 1}, {2, 1}}},
        // Pair 0's target is a cross, reached where it has no outlet: the flow goes on to pair 1's.
        {"a target reached without an outlet flows on", {{"s1", "+0", "|1", "t3"}}, {{0, 0, 1, 0}, {0, 0, 3, 0}}, false,
            {{1, 0}, {2, 0}, {3, 0}}},
        {"pairs sharing a source are tested apart", {{"s1", "|1", "t3", ".0"}, {".0", ".0", ".0", ".0"}},
            {{0, 0, 2, 0}, {0, 0, 0, 1}}, false, {{1, 0}, {2, 0}}},
        {"an outlet off the board", {{"s0", "|1", "t3"}}, {{0, 0, 2, 0}}, false, {}},
        {"a neighbour without a matching opening", {{"s1", "|0", "t3"}}, {{0, 0, 2, 0}}, false, {}},
        {"round a corner", {{"s1", "L2"}, {".0", "t0"}}, {{0, 0, 1, 1}}, true, {{1, 0}, {1, 1}}},
    };
    const minigametest::MiniGamesXml kinds_only = xml;
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        xml = kinds_only;
        lay_out(c.rows, c.pairs);
        make();
        EXPECT_EQ(game->is_complete(), c.complete);
        std::vector<Cell> lit;
        for (int r = 0; r < game->settings().m_rows; ++r)
            for (int col = 0; col < game->settings().m_cols; ++col)
                if (game->is_lit({col, r}))
                    lit.push_back({col, r});
        EXPECT_EQ(lit, c.lit);
        expect_flow_as_literal();
    }
}

TEST_F(PipeTest, ATurningElementBlocksTheFlowUntilItLiesStill)
{
    lay_out({{"s1", "|", "t3"}}, {{0, 0, 2, 0}});
    make();
    turn({1, 0}, 0);
    EXPECT_FALSE(game->is_complete());
    mouse.press_at(*game, centre({1, 0}));
    for (int step = 0; step < 40 && game->element({1, 0})->state() != PipeElement::idle; ++step) {
        EXPECT_FALSE(game->is_complete());
        EXPECT_FALSE(game->is_lit({2, 0}));
        expect_flow_as_literal();
        driver->step();
    }
    EXPECT_EQ(game->element({1, 0})->rotation(), 1);
    EXPECT_TRUE(game->is_complete());
    expect_flow_as_literal();
}

TEST_F(PipeTest, ASolvedBoardIsTurnedAgainUpToTenTimes)
{
    const minigametest::MiniGamesXml kinds_only = xml;
    // Without pairs the board is always solved: every turnable cell draws its turn eleven times.
    lay_out({{"|", "L", "+"}, {"|", ".0", "L"}}, {});
    make(99);
    const int after = Engine::RuntimeRand();
    Engine::SeedRuntimeRand(99);
    for (int draw = 0; draw < 11 * 5; ++draw)
        Engine::RuntimeRand();
    EXPECT_EQ(after, Engine::RuntimeRand());
    EXPECT_TRUE(game->is_complete());

    // A spring and a basin side by side, both turnable, are joined only by chance.
    xml = kinds_only;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        lay_out({{"s", "t"}}, {{0, 0, 1, 0}});
        make(seed);
        EXPECT_FALSE(game->is_complete()) << seed;
    }
}

TEST_F(PipeTest, PressesOffTheBoardOrOnFixedElementsTurnNothing)
{
    lay_out({{"s1", "|", "t3"}, {"L", "L", "|"}}, {{0, 0, 2, 0}});
    make();
    const tovak::math::Point2<int> misses[] = {{kX - 1, kY + 5}, {kX + 5, kY - 1}, {kX + 3 * kCell, kY + 5},
        {kX + 5, kY + 2 * kCell}, centre({0, 0}), centre({2, 0})};
    for (const auto& at : misses) {
        mouse.press_at(*game, at);
        mouse.context_press_at(*game, at);
    }
    EXPECT_EQ(turns_started, 0);
    EXPECT_EQ(stage.sounds.played().size(), 0u);
    mouse.press_at(*game, {kX + 3 * kCell - 1, kY + 2 * kCell - 1});
    EXPECT_EQ(turns_started, 1);
    EXPECT_EQ(game->element({2, 1})->state(), PipeElement::rising);
}

} // namespace
} // namespace pipetest
