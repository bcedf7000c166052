#pragma once
// What the tests and benchmarks of the line-matching game set and see beyond what the game shows:
// a board laid out by hand, the consumed count, the run rule, the time of the last progress, the
// lines in motion and the held one, the preview and the vanishing.
#include "linematch/LineMatch.h"
#include "linematch/LineMatchElement.h"
#include "linematch/LineMatchImpl.h"
#include "linematch/LineMatchLine.h"

#include <memory>
#include <vector>

namespace tovak::linematch {

struct LineMatchSeam {
    using Board = std::vector<std::shared_ptr<LineMatchElement>>;

    static LineMatchElement& element_at(LineMatch& game, Cell cell) { return *game.impl().at(cell); }
    // Puts a new element of the kind into the cell.
    static void put(LineMatch& game, Cell cell, int kind)
    {
        game.impl().at(cell) = std::make_shared<LineMatchElement>(game, cell, kind);
    }
    // Takes the element out of its cell, leaving the cell empty.
    static std::shared_ptr<LineMatchElement> take(LineMatch& game, Cell cell)
    {
        std::shared_ptr<LineMatchElement> element;
        element.swap(game.impl().at(cell));
        return element;
    }
    // The board's elements, row by row, exchanged with the given ones.
    static void swap_board(LineMatch& game, Board& cells) { game.impl().cells.swap(cells); }

    // The elements of the kind that a run through the cell along the axis would take (none when
    // the run would be shorter than the settings' run).
    static size_t run_length(const LineMatch& game, Cell cell, int kind, bool vertical)
    {
        return game.impl().run_at(cell, kind, vertical).size();
    }
    static void set_consumed(LineMatch& game, uint32_t count) { game.impl().consumed = count; }
    static float last_progress_time(const LineMatch& game) { return game.impl().last_progress_time; }
    // The next step looks for runs on the board, as after a landing.
    static void look_for_runs(LineMatch& game) { game.impl().match_pending = true; }
    // The hint, as the game shows it after the time without progress, and its end.
    static void show_hint(LineMatch& game) { game.impl().show_hint(); }
    static void clear_hint(LineMatch& game) { game.impl().clear_hint(); }

    static const LineMatchLine* held_line(const LineMatch& game) { return game.impl().caught.get(); }
    static const std::vector<std::shared_ptr<LineMatchLine>>& lines(const LineMatch& game) { return game.impl().lines; }
    static void land(LineMatch& game, LineMatchLine& line) { game.impl().land_line(line); }
    static bool shows_preview(const LineMatch& game) { return !game.impl().preview.empty(); }
    static bool is_vanishing(const LineMatch& game) { return game.impl().disappearing; }
};

} // namespace tovak::linematch
