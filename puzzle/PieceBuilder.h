#pragma once
// Cuts the puzzle's picture into pieces along the colour regions of its mask: every 4-connected
// area of one colour is one piece (a mask pixel of alpha 0 counts as opaque), cut to the area's
// bounding box, with a shadow whose alpha follows the picture's. The black areas are the fixed
// part of the picture and lie at home from the start. Pieces come in the order a scan column
// after column, each from the top, meets their first pixel.
#include <boost/shared_ptr.hpp>
#include <vector>

namespace tovak::puzzle {

class Piece;
class Puzzle;
class PuzzleSettings;

class PieceBuilder {
public:
    // Raises an error naming both files when the picture or the mask does not load, or when the
    // picture is narrower or lower than the mask.
    static std::vector<boost::shared_ptr<Piece>> build(Puzzle& game, const PuzzleSettings& settings);
};

} // namespace tovak::puzzle
