#pragma once
// A board's state as one line of text, for the run's trace: what a player outside the program
// needs to find the next move on the board the game shows. Empty while the board is moving (a
// line sliding, an element turning, a piece held or settling), when no move can be made.
//   line matching: "rows columns" then each cell's kind, row by row (-1 for an empty cell)
//   pipe: each cell's rotation, row by row
//   puzzle: each piece's position "x,y", in the game's order of pieces
//   gears: each gear's position "x,y" (whole pixels), in the game's order of gears
#include <string>

namespace tovak::gears {
class Gears;
}
namespace tovak::linematch {
class LineMatch;
}
namespace tovak::pipe {
class PipeConnection;
}
namespace tovak::puzzle {
class Puzzle;
}

namespace tovak::brakken::gui {

std::string board_state(const linematch::LineMatch& game);
std::string board_state(const pipe::PipeConnection& game);
std::string board_state(const puzzle::Puzzle& game);
std::string board_state(const gears::Gears& game);

} // namespace tovak::brakken::gui
