// The line-matching board: the boards it makes, the test for a possible move, the shuffle, the
// hint and the runs, checked against the solver's own search.
#include "LineMatchFixture.h"

#include <algorithm>
#include <random>

namespace linematchtest {
namespace {

using minigametest::find_move;
using minigametest::has_run;
using minigametest::LineMatchBoard;

// A board size, its kinds and run, and how many boards of it a test looks at.
struct BoardCase {
    int rows, columns, kinds, run, boards;

    BoardSpec spec() const
    {
        BoardSpec b;
        b.rows = rows;
        b.columns = columns;
        b.kinds = kinds;
        b.run = run;
        return b;
    }
    std::string name() const
    {
        return std::to_string(rows) + "x" + std::to_string(columns) + " kinds " + std::to_string(kinds) + " run "
            + std::to_string(run);
    }
};

TEST_F(LineMatchTest, MadeBoardsHoldNoRunAndAllowAMove)
{
    const BoardCase cases[] = {
        {8, 8, 5, 3, 1000},
        {5, 5, 3, 3, 200},
        // Two kinds leave cells with no kind that makes no run: such attempts start again.
        {6, 6, 2, 3, 200},
        {3, 7, 4, 4, 200},
        {16, 16, 5, 3, 50},
    };
    for (const BoardCase& c : cases) {
        SCOPED_TRACE(c.name());
        make(c.spec(), 7);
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
    // Column 7 holds three "a" above row 3: a run through it. Row 0's "a" at column 0 is not
    // next to column 7, so column 7 of row 0 has only one neighbour of its kind.
    EXPECT_EQ(Seam::run_length(*game, {7, 3}, 0, true), 3u);
    EXPECT_EQ(Seam::run_length(*game, {7, 0}, 0, false), 0u);
    EXPECT_EQ(Seam::run_length(*game, {7, 1}, 0, true), 2u);
    EXPECT_EQ(Seam::run_length(*game, {7, 4}, 1, true), 0u);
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
    const float consumed_at = Seam::last_progress_time(*game);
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

// Boards laid out at random (no run on them): a shuffle is needed exactly when the solver finds
// no move, and the hint is a run the first element row by row that has a move would complete,
// with that element last.
TEST_F(LineMatchTest, TheShuffleAndTheHintAgreeWithTheSolverOnRandomBoards)
{
    const BoardCase cases[] = {
        {3, 3, 3, 3, 300},
        {4, 6, 3, 3, 300},
        {5, 5, 4, 4, 200},
        {8, 8, 5, 3, 200},
        {16, 16, 5, 3, 40},
    };
    std::mt19937 random(11);
    for (const BoardCase& c : cases) {
        SCOPED_TRACE(c.name());
        make(c.spec());
        int shuffles = 0;
        for (int i = 0; i < c.boards; ++i) {
            // Each cell of a kind that makes no run with the cells left of it or above it.
            std::vector<std::string> rows(
                static_cast<size_t>(c.rows), std::string(static_cast<size_t>(c.columns), ' '));
            for (int y = 0; y < c.rows; ++y)
                for (int x = 0; x < c.columns; ++x) {
                    char kind;
                    do {
                        kind = static_cast<char>('a' + random() % static_cast<unsigned>(c.kinds));
                        auto before = [&](int dx, int dy) {
                            int n = 0;
                            for (int u = x - dx, v = y - dy;
                                 u >= 0 && v >= 0 && rows[static_cast<size_t>(v)][static_cast<size_t>(u)] == kind;
                                 u -= dx, v -= dy)
                                ++n;
                            return n;
                        };
                        if (before(1, 0) < c.run - 1 && before(0, 1) < c.run - 1)
                            break;
                    } while (true);
                    rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = kind;
                }
            lay_out(rows);
            ASSERT_FALSE(has_run(LineMatchBoard::read(*game), c.run));
            const LineMatchBoard board = LineMatchBoard::read(*game);
            const bool shuffle = game->needs_shuffle();
            ASSERT_EQ(shuffle, !find_move(board, c.run).has_value()) << "board " << i;
            shuffles += shuffle;

            // The elements of the kind next to the cell across the axis, on either side.
            auto neighbours = [&](int x, int y, int kind, bool vertical) {
                const int dx = vertical ? 0 : 1, dy = vertical ? 1 : 0;
                int count = 0;
                for (int u = x - dx, v = y - dy; u >= 0 && v >= 0 && board.at(u, v) == kind; u -= dx, v -= dy)
                    ++count;
                for (int u = x + dx, v = y + dy; u < c.columns && v < c.rows && board.at(u, v) == kind;
                     u += dx, v += dy)
                    ++count;
                return count;
            };
            auto has_move = [&](Cell cell) {
                const int kind = board.at(cell.x, cell.y);
                for (int j = 0; j < c.columns; ++j)
                    if (neighbours(j, cell.y, kind, true) >= c.run - 1)
                        return true;
                for (int j = 0; j < c.rows; ++j)
                    if (neighbours(cell.x, j, kind, false) >= c.run - 1)
                        return true;
                return false;
            };
            Seam::show_hint(*game);
            const std::vector<Cell> hinted = game->hinted_cells();
            Seam::clear_hint(*game);
            ASSERT_EQ(hinted.empty(), shuffle) << "board " << i;
            if (hinted.empty())
                continue;
            const Cell element = hinted.back();
            for (int at = 0; at < element.y * c.columns + element.x; ++at)
                ASSERT_FALSE(has_move({at % c.columns, at / c.columns})) << "board " << i;
            const std::vector<Cell> run(hinted.begin(), hinted.end() - 1);
            ASSERT_GE(run.size(), static_cast<size_t>(c.run - 1));
            const int kind = board.at(element.x, element.y);
            // One line across the element's row or column, with one gap where the element lands.
            const bool column = run[0].x == run[1].x;
            std::vector<int> along;
            for (const Cell& cell : run) {
                EXPECT_EQ(board.at(cell.x, cell.y), kind);
                EXPECT_EQ(column ? cell.x : cell.y, column ? run[0].x : run[0].y);
                along.push_back(column ? cell.y : cell.x);
            }
            const int landing = column ? element.y : element.x;
            along.push_back(landing);
            std::sort(along.begin(), along.end());
            EXPECT_EQ(along.back() - along.front(), static_cast<int>(run.size())) << "board " << i;
            EXPECT_EQ(std::count(along.begin(), along.end(), landing), 1);
        }
        EXPECT_LT(shuffles, c.boards);
    }
}

TEST_F(LineMatchTest, CompletionIsTheGoalReached)
{
    BoardSpec b;
    b.goal = 3;
    make(b);
    EXPECT_FALSE(game->is_complete());
    Seam::set_consumed(*game, 2);
    EXPECT_FALSE(game->is_complete());
    Seam::set_consumed(*game, 3);
    EXPECT_TRUE(game->is_complete());
    game->shuffle();
    EXPECT_TRUE(game->is_complete());
}

} // namespace
} // namespace linematchtest
