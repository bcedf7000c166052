// The line-matching board: the boards it makes, the test for a possible move, the shuffle, the
// hint and the runs, checked against the solver's own search.
#include "LineMatchFixture.h"

namespace linematchtest {
namespace {

using minigametest::find_move;
using minigametest::has_run;
using minigametest::LineMatchBoard;

TEST_F(LineMatchTest, MadeBoardsHoldNoRunAndAllowAMove)
{
    struct Case {
        int rows, columns, kinds, run, boards;
    };
    const Case cases[] = {
        {8, 8, 5, 3, 1000},
        {5, 5, 3, 3, 200},
        // Two kinds leave cells with no kind that makes no run: such attempts start again.
        {6, 6, 2, 3, 200},
        {3, 7, 4, 4, 200},
        {16, 16, 5, 3, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns) + " kinds " + std::to_string(c.kinds));
        BoardSpec b;
        b.rows = c.rows;
        b.columns = c.columns;
        b.kinds = c.kinds;
        b.run = c.run;
        make(b, 7);
        for (int i = 0; i < c.boards; ++i) {
            if (i > 0)
                game->shuffle();
            const LineMatchBoard board = LineMatchBoard::read(*game);
            ASSERT_FALSE(has_run(board, c.run)) << "board " << i;
            ASSERT_TRUE(find_move(board, c.run).has_value()) << "board " << i;
            ASSERT_FALSE(game->needs_shuffle()) << "board " << i;
        }
    }
}

TEST_F(LineMatchTest, ABoardWithoutAMoveNeedsAShuffleButNotWhileALineMoves)
{
    BoardSpec b;
    b.rows = 3;
    b.columns = 3;
    b.kinds = 3;
    make(b);
    // Every row and column holds each kind once: no slide makes a run across it.
    lay_out({"abc", "bca", "cab"});
    EXPECT_FALSE(find_move(LineMatchBoard::read(*game), 3).has_value());
    EXPECT_TRUE(game->needs_shuffle());
    mouse.press_at(*game, centre({1, 1}));
    mouse.drag_to({centre({1, 1}).x + 7, centre({1, 1}).y}, *driver);
    EXPECT_EQ(game->moving_lines(), 1u);
    EXPECT_FALSE(game->needs_shuffle());
    mouse.release(*game);
    ASSERT_TRUE(settle());
    EXPECT_EQ(letters(), (std::vector<std::string>{"abc", "bca", "cab"}));
    EXPECT_TRUE(game->needs_shuffle());
    game->shuffle();
    EXPECT_FALSE(game->needs_shuffle());
    EXPECT_EQ(game->consumed_count(), 0u);
}

TEST_F(LineMatchTest, RunsAreSearchedWithinTheBoardOnly)
{
    BoardSpec b;
    b.rows = 5;
    b.columns = 8;
    make(b);
    lay_out({"abcdecaa", "bcdeabca", "cdeabcda", "deabcdeb", "eabcdeac"});
    LineMatch::Impl_& d = game->impl();
    // Column 7 holds three "a" above row 3: a run through it. Row 0's "a" at column 0 is not
    // next to column 7, so column 7 of row 0 has only one neighbour of its kind.
    EXPECT_EQ(d.run_at({7, 3}, 0, true).size(), 3u);
    EXPECT_TRUE(d.run_at({7, 0}, 0, false).empty());
    EXPECT_EQ(d.run_at({7, 1}, 0, true).size(), 2u);
    EXPECT_TRUE(d.run_at({7, 4}, 1, true).empty());
}

TEST_F(LineMatchTest, TheHintComesAfterTheTimeWithoutProgressFromTheTopLeft)
{
    BoardSpec b;
    b.rows = 4;
    b.columns = 4;
    b.kinds = 4;
    make(b);
    // Row 0's "a" slid to column 3 meets the two "a" of that column; it is the first found.
    lay_out({"abcd", "bcda", "cdba", "dabc"});
    driver->set_dt(0.5f);
    driver->step(59);
    EXPECT_TRUE(game->hinted_cells().empty());
    driver->step();
    EXPECT_EQ(game->hinted_cells(), (std::vector<Cell>{{3, 1}, {3, 2}, {0, 0}}));
    driver->step(20);
    EXPECT_EQ(game->hinted_cells().size(), 3u);

    // Playing the move consumes; the hint goes and comes back that long after the consumption.
    driver->set_dt(1.0f / 60.0f);
    ASSERT_TRUE(minigametest::play_move(*game, mouse, *driver, {{0, 0}, false, 3}));
    EXPECT_EQ(game->consumed_count(), 3u);
    EXPECT_TRUE(game->hinted_cells().empty());
    const float consumed_at = game->impl().last_progress_time;
    EXPECT_GT(consumed_at, 40.0f);
    driver->set_dt(0.25f);
    while (game->play_time() + 0.25f < consumed_at + 30.0f) {
        driver->step();
        ASSERT_TRUE(game->hinted_cells().empty()) << game->play_time();
    }
    driver->step(2);
    // The refill is random: a board without a move has nothing to hint at.
    if (!game->needs_shuffle()) {
        EXPECT_FALSE(game->hinted_cells().empty());
    }
}

TEST_F(LineMatchTest, CompletionIsTheGoalReached)
{
    BoardSpec b;
    b.goal = 3;
    make(b);
    EXPECT_FALSE(game->is_complete());
    game->impl().consumed = 2;
    EXPECT_FALSE(game->is_complete());
    game->impl().consumed = 3;
    EXPECT_TRUE(game->is_complete());
    game->shuffle();
    EXPECT_TRUE(game->is_complete());
}

} // namespace
} // namespace linematchtest
