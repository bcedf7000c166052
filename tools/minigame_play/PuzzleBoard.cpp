// The jigsaw puzzle in the play tool: the solver drags the topmost loose piece home, once the
// piece before it has arrived. A given state is each piece's position; a piece at its home is
// placed.
#include "BoardType.h"
#include "PuzzleSolver.h"
#include "puzzle/Piece.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzleSettings.h"

namespace minigameplay {

namespace {

class PuzzleBoard : public PlayedBoard {
public:
    PuzzleBoard(const tovak::ui::XmlFile& document, const std::string& node, const PlayHost& host)
        : m_settings(document, node, host.mouse, host.game_event)
    {
        m_game.create(m_settings);
    }

    tovak::ui::MiniGameBase& game() override { return m_game; }

    std::optional<Gesture> next_move() override
    {
        for (const auto& piece : m_game.pieces())
            if (piece->is_held() || (piece->is_attached() && !piece->is_placed()))
                return std::nullopt;
        const auto move = minigametest::next_puzzle_move(m_game);
        if (!move)
            return std::nullopt;
        return drag(move->press, move->release);
    }

    bool set_state(const std::string& text) override
    {
        const auto& pieces = m_game.pieces();
        const auto positions = state_numbers(text);
        if (!positions || positions->size() != 2 * pieces.size())
            return false;
        const tovak::math::Point2i image = m_game.image_pos();
        for (size_t i = 0; i < pieces.size(); ++i) {
            const int x = (*positions)[2 * i];
            const int y = (*positions)[2 * i + 1];
            pieces[i]->set_position(x, y);
            // A piece let go that near its home would have glided there and stayed: one at home
            // is placed, and the game takes it no more.
            if (x == image.x + pieces[i]->home().x && y == image.y + pieces[i]->home().y)
                pieces[i]->set_placed();
        }
        return true;
    }

private:
    tovak::puzzle::PuzzleSettings m_settings;
    tovak::puzzle::Puzzle m_game;
};

std::unique_ptr<PlayedBoard> make(
    const tovak::ui::XmlFile& document, const std::string&, const std::string& node, const PlayHost& host)
{
    return std::make_unique<PuzzleBoard>(document, node, host);
}

} // namespace

extern const BoardType kPuzzleBoard{"puzzle", &make};

} // namespace minigameplay
