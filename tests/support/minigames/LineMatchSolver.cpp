/*
 * Finds and plays moves in two separate halves. The search works on a plain copy of the board and
 * never touches the game, so has_run and find_move can also be given boards made by hand. Playing
 * turns a move into screen points from the game's current board and cell size, then drives the
 * mouse and the fixed steps until the board settles.
 */
#include "LineMatchSolver.h"

#include "FixedStepDriver.h"
#include "ScriptedMouse.h"
#include "linematch/LineMatch.h"
#include "linematch/LineMatchSettings.h"

namespace minigametest {

LineMatchBoard LineMatchBoard::read(const tovak::linematch::LineMatch& game)
{
    LineMatchBoard board;
    board.rows = static_cast<int>(game.settings().m_rows);
    board.columns = static_cast<int>(game.settings().m_columns);
    // Filled in the order at() reads: with 5 columns, the cell in column 2 of row 1 is entry 7.
    for (int r = 0; r < board.rows; ++r)
        for (int c = 0; c < board.columns; ++c)
            board.kinds.push_back(game.kind_at({c, r}));
    return board;
}

namespace {

// The run through (column, row) along one axis if the cell held `kind`, the others as they are.
int run_through(const LineMatchBoard& b, int column, int row, int kind, bool vertical)
{
    // The cell itself counts as one without being read, because its present kind is the one that
    // would slide away.
    int length = 1;
    const int dx = vertical ? 0 : 1, dy = vertical ? 1 : 0;
    for (int x = column - dx, y = row - dy; x >= 0 && y >= 0 && b.at(x, y) == kind; x -= dx, y -= dy)
        ++length;
    for (int x = column + dx, y = row + dy; x < b.columns && y < b.rows && b.at(x, y) == kind; x += dx, y += dy)
        ++length;
    return length;
}

} // namespace

bool has_run(const LineMatchBoard& board, int run)
{
    for (int r = 0; r < board.rows; ++r)
        for (int c = 0; c < board.columns; ++c) {
            const int kind = board.at(c, r);
            if (kind < 0)
                continue;
            // Looking right and down is enough, since a run is met in full from its leftmost or
            // topmost cell.
            int across = 1, down = 1;
            while (c + across < board.columns && board.at(c + across, r) == kind)
                ++across;
            while (r + down < board.rows && board.at(c, r + down) == kind)
                ++down;
            if (across >= run || down >= run)
                return true;
        }
    return false;
}

std::optional<LineMatchMove> find_move(const LineMatchBoard& board, int run)
{
    // Shifts in the order 1, -1, 2, -2, ...: the shortest drag first.
    const auto shifts = [](int length) {
        std::vector<int> order;
        for (int s = 1; s <= length / 2; ++s) {
            order.push_back(s);
            // On a ring of 6, shifts of 3 and -3 give the same line, so half the length is tried
            // once: 1, -1, 2, -2, 3.
            if (s != length - s)
                order.push_back(-s);
        }
        return order;
    };
    for (int r = 0; r < board.rows; ++r)
        for (int shift : shifts(board.columns))
            for (int c = 0; c < board.columns; ++c) {
                // The line wraps round, and the added length keeps the remainder from being
                // negative: column 0 shifted by -2 of 6 lands on 4.
                const int lands = ((c + shift) % board.columns + board.columns) % board.columns;
                // Only the column is searched, as its other cells stay where they are while the
                // row slides.
                if (run_through(board, lands, r, board.at(c, r), true) >= run)
                    return LineMatchMove{{c, r}, false, shift};
            }
    for (int c = 0; c < board.columns; ++c)
        for (int shift : shifts(board.rows))
            for (int r = 0; r < board.rows; ++r) {
                const int lands = ((r + shift) % board.rows + board.rows) % board.rows;
                if (run_through(board, c, lands, board.at(c, r), false) >= run)
                    return LineMatchMove{{c, r}, true, shift};
            }
    return std::nullopt;
}

MoveGesture gesture_for(const tovak::linematch::LineMatch& game, const LineMatchMove& move)
{
    const tovak::linematch::BoardRect rect = game.board_rect();
    const tovak::math::Dimensions2<int> cell = game.cell_size();
    MoveGesture gesture;
    // Half a cell is added to press at the centre, not on an edge between two cells.
    gesture.press = {
        rect.left + move.cell.x * cell.width + cell.width / 2, rect.top + move.cell.y * cell.height + cell.height / 2};
    gesture.release = gesture.press;
    if (move.vertical)
        gesture.release.y += move.shift * cell.height;
    else
        gesture.release.x += move.shift * cell.width;
    return gesture;
}

bool play_move(tovak::linematch::LineMatch& game, ScriptedMouse& mouse, FixedStepDriver& driver,
    const LineMatchMove& move, int moves, int limit)
{
    const MoveGesture gesture = gesture_for(game, move);
    mouse.press_at(game, gesture.press);
    // The game gets one update with the button down before the drag begins.
    driver.step();
    mouse.drag_to(gesture.release, driver, moves);
    mouse.release(game);
    return driver.run_until([&game] { return game.is_idle(); }, limit);
}

} // namespace minigametest
