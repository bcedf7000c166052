#include "PuzzleSolver.h"

#include "engine/graphics/MemoryImage.h"
#include "puzzle/Piece.h"
#include "puzzle/Puzzle.h"

namespace minigametest {

std::optional<PuzzleMove> next_puzzle_move(const tovak::puzzle::Puzzle& game)
{
    const auto& pieces = game.pieces();
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
        const tovak::puzzle::Piece& p = **piece;
        if (p.is_attached() || p.is_held())
            continue;
        const Engine::MemoryImage& image = p.image();
        // The piece is taken as near its middle as it is solid: its edges may lie under the
        // host's controls (the close button in the corner), which take the press.
        for (int dy = 0; dy < image.mHeight; ++dy) {
            const int y = image.mHeight / 2 + (dy % 2 == 0 ? dy / 2 : -(dy / 2 + 1));
            for (int dx = 0; dx < image.mWidth; ++dx) {
                const int x = image.mWidth / 2 + (dx % 2 == 0 ? dx / 2 : -(dx / 2 + 1));
                if (y < 0 || x < 0 || (image.PixelAt(x, y) >> 24) < 10)
                    continue;
                const tovak::math::Point2<int> press{p.position().x + x, p.position().y + y};
                const tovak::math::Point2<int> home{game.image_pos().x + p.home().x, game.image_pos().y + p.home().y};
                return PuzzleMove{press, {press.x + home.x - p.position().x, press.y + home.y - p.position().y}};
            }
        }
    }
    return std::nullopt;
}

} // namespace minigametest
