#pragma once
// Plays the line-matching game from outside: it reads the kinds the board shows and searches
// every shift of every row and column for one that makes a run across the slid line, with a flat
// array and a search of its own; a move becomes the press, drag and release a player would make.
#include "linematch/BoardGeometry.h"

#include <optional>
#include <vector>

namespace tovak::linematch {
class LineMatch;
}

namespace minigametest {

class FixedStepDriver;
class ScriptedMouse;

struct LineMatchBoard {
    int rows = 0;
    int columns = 0;
    // Row by row; -1 for an empty cell.
    std::vector<int> kinds;

    int at(int column, int row) const { return kinds[static_cast<size_t>(row * columns + column)]; }
    static LineMatchBoard read(const tovak::linematch::LineMatch& game);
};

// The row (or column) of `cell` slid by `shift` cells: right (down) when positive.
struct LineMatchMove {
    tovak::linematch::Cell cell;
    bool vertical = false;
    int shift = 0;
};

// Whether the board holds `run` or more elements of one kind in a row or a column.
bool has_run(const LineMatchBoard& board, int run);
// The first move found (rows top-down, shortest shift of each first), none when no move is left.
std::optional<LineMatchMove> find_move(const LineMatchBoard& board, int run);

// The press and release points of a move on the game's board: the centre of the cell, and that
// point moved by the shift in cells.
struct MoveGesture {
    tovak::math::Point2<int> press;
    tovak::math::Point2<int> release;
};
MoveGesture gesture_for(const tovak::linematch::LineMatch& game, const LineMatchMove& move);

// Plays the move: press, drag in `moves` moves with a step after each, release, then steps until
// the board is idle again (at most `limit` steps); true when it became idle.
bool play_move(tovak::linematch::LineMatch& game, ScriptedMouse& mouse, FixedStepDriver& driver,
    const LineMatchMove& move, int moves = 4, int limit = 20000);

} // namespace minigametest
