// The line-matching board in the play tool: the host shuffles at once when no move is left, and
// the solver drags the first row or column it finds that makes a run across it; a given state is
// the board of its first move.
#include "BoardType.h"
#include "LineMatchSolver.h"
#include "linematch/LineMatch.h"
#include "linematch/LineMatchSettings.h"

#include <utility>

namespace minigameplay {

namespace {

class LineMatchBoard : public PlayedBoard {
public:
    LineMatchBoard(const tovak::ui::XmlFile& document, const std::string& node, const PlayHost& host)
        : m_settings(document, node, host.mouse, host.game_event)
    {
        m_game.create(m_settings);
    }

    tovak::ui::MiniGameBase& game() override { return m_game; }

    void host_step() override
    {
        if (!m_game.is_paused() && m_game.needs_shuffle())
            m_game.shuffle();
    }

    std::optional<Gesture> next_move() override
    {
        if (!m_game.is_idle() || m_game.is_holding())
            return std::nullopt;
        // A given state stands for the first move only: the refills after it are drawn at random.
        const auto board = m_given ? *std::exchange(m_given, std::nullopt) : minigametest::LineMatchBoard::read(m_game);
        const auto move = minigametest::find_move(board, static_cast<int>(m_settings.m_run_length));
        if (!move)
            return std::nullopt;
        const minigametest::MoveGesture gesture = minigametest::gesture_for(m_game, *move);
        return drag(gesture.press, gesture.release);
    }

    bool set_state(const std::string& text) override
    {
        const auto numbers = state_numbers(text);
        const int rows = static_cast<int>(m_settings.m_rows);
        const int columns = static_cast<int>(m_settings.m_columns);
        if (!numbers || numbers->size() != static_cast<size_t>(2 + rows * columns) || (*numbers)[0] != rows
            || (*numbers)[1] != columns)
            return false;
        m_given = minigametest::LineMatchBoard{rows, columns, {numbers->begin() + 2, numbers->end()}};
        return true;
    }

private:
    std::optional<minigametest::LineMatchBoard> m_given;
    tovak::linematch::LineMatchSettings m_settings;
    tovak::linematch::LineMatch m_game;
};

std::unique_ptr<PlayedBoard> make_line_match_board(
    const tovak::ui::XmlFile& document, const std::string&, const std::string& node, const PlayHost& host)
{
    return std::make_unique<LineMatchBoard>(document, node, host);
}

} // namespace

extern const BoardType kLineMatchBoard{"linematch", &make_line_match_board};

} // namespace minigameplay
