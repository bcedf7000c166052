// A whole line-matching game played headless by the solver's presses, drags and releases.
#include "LineMatchFixture.h"

namespace linematchtest {
namespace {

using minigametest::find_move;
using minigametest::has_run;
using minigametest::LineMatchBoard;

TEST_F(LineMatchTest, TheSolverPlaysASeededBoardToItsGoal)
{
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        BoardSpec b;
        b.rows = 5;
        b.columns = 5;
        b.kinds = 3;
        b.goal = 30;
        make(b, seed);
        events = 0;
        // The counts at the end are compared with `moves`, so sounds from making the board are
        // dropped.
        stage.sounds.clear();
        int moves = 0, shuffles = 0;
        while (!game->is_complete()) {
            // Each move consumes at least 3, so 10 moves reach the goal of 30; the bound stops a
            // game that makes no progress.
            ASSERT_LT(moves + shuffles, 200);
            const LineMatchBoard board = LineMatchBoard::read(*game);
            ASSERT_EQ(std::count(board.kinds.begin(), board.kinds.end(), -1), 0);
            ASSERT_FALSE(has_run(board, 3));
            const auto move = find_move(board, 3);
            // The solver and the game must agree: a shuffle is needed exactly when no move is
            // found.
            ASSERT_EQ(move.has_value(), !game->needs_shuffle());
            if (!move) {
                game->shuffle();
                ++shuffles;
                continue;
            }
            const uint32_t before = game->consumed_count();
            const int events_before = events;
            ASSERT_TRUE(minigametest::play_move(*game, mouse, *driver, *move));
            ++moves;
            // Cascades in the refill may add more than the run of 3 the move itself makes.
            EXPECT_GE(game->consumed_count(), before + 3);
            EXPECT_GT(events, events_before);
        }
        EXPECT_GE(game->consumed_count(), 30u);
        EXPECT_EQ(stage.sounds.count("user_catch_line"), moves);
        EXPECT_EQ(stage.sounds.count("user_release_line"), moves);
        // This sound belongs to a line gliding back without a run, so none means that every move
        // landed.
        EXPECT_EQ(stage.sounds.count("line_attaching"), 0);
    }
}

} // namespace
} // namespace linematchtest
