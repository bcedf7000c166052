#include "PuzzleSolver.h"

#include "engine/graphics/MemoryImage.h"
#include "puzzle/Piece.h"
#include "puzzle/Puzzle.h"

#include <algorithm>

namespace minigametest {

namespace {

bool is_covered(const std::vector<tovak::math::Box2>& covered, tovak::math::Point2<int> point)
{
    return std::any_of(covered.begin(), covered.end(), [point](const tovak::math::Box2& box) {
        return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom;
    });
}

// The i-th offset from the middle of a run of `size`: 0, -1, 1, -2, 2, ...
int from_middle(int size, int i) { return size / 2 + (i % 2 == 0 ? i / 2 : -(i / 2 + 1)); }

} // namespace

std::optional<PuzzleMove> next_puzzle_move(
    const tovak::puzzle::Puzzle& game, const std::vector<tovak::math::Box2>& covered)
{
    const auto& pieces = game.pieces();
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
        const tovak::puzzle::Piece& p = **piece;
        if (p.is_attached() || p.is_held())
            continue;
        const Engine::MemoryImage& image = p.image();
        const tovak::math::Point2<int> home{game.image_pos().x + p.home().x, game.image_pos().y + p.home().y};
        for (int dy = 0; dy < image.mHeight; ++dy) {
            const int y = from_middle(image.mHeight, dy);
            for (int dx = 0; dx < image.mWidth; ++dx) {
                const int x = from_middle(image.mWidth, dx);
                const tovak::math::Point2<int> press{p.position().x + x, p.position().y + y};
                const tovak::math::Point2<int> release{home.x + x, home.y + y};
                if (!p.hit_test(press) || is_covered(covered, press) || is_covered(covered, release))
                    continue;
                // The game gives the press to the topmost loose piece under it.
                const bool above = std::any_of(pieces.rbegin(), piece,
                    [press](const auto& other) { return !other->is_attached() && other->hit_test(press); });
                if (!above)
                    return PuzzleMove{press, release};
            }
        }
    }
    return std::nullopt;
}

} // namespace minigametest
