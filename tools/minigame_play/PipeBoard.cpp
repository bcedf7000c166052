// The pipe board in the play tool: the solver turns one element a second, clockwise, or
// counter-clockwise when that is one turn instead of three. A given state is each cell's rotation.
#include "BoardType.h"
#include "PipeSolver.h"
#include "pipe/PipeConnection.h"
#include "pipe/PipeElement.h"
#include "pipe/PipeSettings.h"

namespace minigameplay {

namespace {

class PipeBoard : public PlayedBoard {
public:
    PipeBoard(const tovak::ui::XmlFile& document, const std::string& node, const PlayHost& host)
        : m_settings(document, node, host.mouse, host.game_event)
    {
        m_game.create(m_settings);
    }

    tovak::ui::MiniGameBase& game() override { return m_game; }

    std::optional<Gesture> next_move() override
    {
        // A turn is planned only while every element is idle, so the solver reads settled
        // rotations and not ones that a previous click is still changing.
        for (int r = 0; r < m_settings.m_rows; ++r)
            for (int c = 0; c < m_settings.m_cols; ++c)
                if (m_game.element({c, r})->state() != tovak::pipe::PipeElement::idle)
                    return std::nullopt;
        const auto solution = minigametest::solve_pipes(m_game);
        if (!solution)
            return std::nullopt;
        const auto turns = minigametest::turns_to(m_game, *solution);
        if (turns.empty())
            return std::nullopt;
        // Only the first turn is used. The next call solves again from the board as it then
        // stands, so no plan is kept between moves.
        const auto [cell, quarters] = turns.front();
        // The click goes to the middle of the cell: with a board x of 100, cells 60 wide and
        // cell.x 2, that is 100 + 120 + 30 = 250.
        const tovak::math::Point2<int> centre{
            m_settings.m_board_pos.x + cell.x * m_settings.m_cell_size.width + m_settings.m_cell_size.width / 2,
            m_settings.m_board_pos.y + cell.y * m_settings.m_cell_size.height + m_settings.m_cell_size.height / 2};
        // Three clockwise quarters end where one the other way does, so only 3 sets the flag.
        return click_at(centre, quarters == 3);
    }

    bool set_state(const std::string& text) override
    {
        const auto rotations = state_numbers(text);
        if (!rotations || rotations->size() != static_cast<size_t>(m_settings.m_rows * m_settings.m_cols))
            return false;
        // Each rotation is checked before the first is applied, so a refused state leaves the
        // board as it was.
        for (int rotation : *rotations)
            if (rotation < 0 || rotation > 3)
                return false;
        // The text runs row by row, while element() takes the column first: with 5 columns, row 1
        // and column 2 read number 1 * 5 + 2 = 7.
        for (int r = 0; r < m_settings.m_rows; ++r)
            for (int c = 0; c < m_settings.m_cols; ++c)
                m_game.element({c, r})->set_rotation((*rotations)[static_cast<size_t>(r * m_settings.m_cols + c)]);
        return true;
    }

private:
    tovak::pipe::PipeSettings m_settings;
    tovak::pipe::PipeConnection m_game;
};

std::unique_ptr<PlayedBoard> make_pipe_board(
    const tovak::ui::XmlFile& document, const std::string&, const std::string& node, const PlayHost& host)
{
    return std::make_unique<PipeBoard>(document, node, host);
}

} // namespace

extern const BoardType kPipeBoard{"pipe", &make_pipe_board};

} // namespace minigameplay
