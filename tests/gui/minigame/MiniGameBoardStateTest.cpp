// The board states the host writes to the run's trace, on the sample boards: a player outside the
// program reads them to find its next move, so a state stands only for a still board, and the
// board's next still state after a move differs from the one before it.
#include "gui/minigame/MiniGameBoardState.h"

#include "GearsSolver.h"
#include "LineMatchSolver.h"
#include "PipeSolver.h"
#include "PuzzleSolver.h"
#include "gears/Gears.h"
#include "gui/minigame/MiniGameParts.h"
#include "gui/screens/PlayerScreens.h"
#include "library/ui/XmlFile.h"
#include "library/ui/gui/MiniGameBase.h"
#include "linematch/LineMatch.h"
#include "linematch/LineMatchSettings.h"
#include "minigames/SettingsFile.h"
#include "pipe/PipeConnection.h"
#include "pipe/PipeSettings.h"
#include "puzzle/Puzzle.h"
#include "tests/game/GameAppFixture.h"

#include <functional>
#include <optional>

namespace gametest {
namespace {

using namespace tovak::brakken;
namespace math = tovak::math;

// Where the button goes down and where it comes up, in screen pixels. The two are the same point
// for a plain click.
struct Move {
    math::Point2<int> press;
    math::Point2<int> release;
};

// The solver's first move on each sample board.
std::optional<Move> first_move(const std::string& type, tovak::ui::MiniGameBase& game)
{
    // The type name decides the cast, and nothing checks it against the real class: the caller
    // must pass the name the game was made by. A name that matches none of the three goes to the
    // gears cast at the end.
    if (type == "linematch") {
        auto& board = static_cast<tovak::linematch::LineMatch&>(game);
        // The solver works on a copy of the board read at this moment and returns cells; the
        // gesture then turns them into the points to press and release.
        const auto move = minigametest::find_move(
            minigametest::LineMatchBoard::read(board), static_cast<int>(board.settings().m_run_length));
        if (!move)
            return std::nullopt;
        const auto gesture = minigametest::gesture_for(board, *move);
        return Move{gesture.press, gesture.release};
    }
    if (type == "pipe") {
        auto& board = static_cast<tovak::pipe::PipeConnection&>(game);
        const auto solution = minigametest::solve_pipes(board);
        // A board that is already solved needs no turn, and front() on the empty list would be
        // undefined.
        if (!solution || minigametest::turns_to(board, *solution).empty())
            return std::nullopt;
        const tovak::pipe::Cell cell = minigametest::turns_to(board, *solution).front().first;
        const tovak::pipe::PipeSettings& s = board.settings();
        // The board's corner, plus whole cells, plus half a cell. With a board at x 100 and cells
        // 40 wide, column 2 gives 100 + 80 + 20 = 200.
        const math::Point2<int> centre{s.m_board_pos.x + cell.x * s.m_cell_size.width + s.m_cell_size.width / 2,
            s.m_board_pos.y + cell.y * s.m_cell_size.height + s.m_cell_size.height / 2};
        return Move{centre, centre};
    }
    if (type == "puzzle") {
        const auto move = minigametest::next_puzzle_move(static_cast<tovak::puzzle::Puzzle&>(game));
        return move ? std::optional<Move>(Move{move->press, move->release}) : std::nullopt;
    }
    const auto move = minigametest::next_gears_move(static_cast<tovak::gears::Gears&>(game));
    return move ? std::optional<Move>(Move{move->press, move->release}) : std::nullopt;
}

class MiniGameBoardStateTest : public GameAppTest {
protected:
    // The sample data and the configuration must be in place before the app starts. Waiting for
    // the first screen makes sure the start has finished before a board is built.
    void SetUp() override
    {
        GameAppTest::SetUp();
        use_sample_data();
        configure({{"debug/@skip_logo", "true"}});
        start();
        ASSERT_TRUE(step_until_top<gui::NewPlayerScreen>());
    }
};

TEST_F(MiniGameBoardStateTest, AStateStandsForAStillBoardAndAMoveChangesIt)
{
    const std::string file = tovak::minigames::settings_file_name();
    auto document = tovak::minigames::load_settings_file(file);
    constexpr float kStep = 0.01f;
    for (const std::string type : {"linematch", "pipe", "puzzle", "gears"}) {
        SCOPED_TRACE(type);
        // The host function reads this variable by reference, so assigning to it is what moves the
        // pointer the game sees.
        math::Point2<int> mouse{0, 0};
        gui::MiniGameHostFunctions host;
        host.mouse_position = [&mouse] { return mouse; };
        gui::MiniGameParts parts = gui::make_mini_game_parts(type, *document, file, type + "_sample", host);
        ASSERT_TRUE(parts.board_state);
        // The parts own the game; this is only a reference into them.
        tovak::ui::MiniGameBase& game = *parts.game;
        std::string before;
        // A new board may still be moving, and its state is empty as long as it does. The wait is
        // capped at 1000 steps of 0.01, ten seconds of game time.
        for (int i = 0; i < 1000 && before.empty(); ++i) {
            game.update(kStep);
            before = parts.board_state();
        }
        ASSERT_FALSE(before.empty()) << "the new board never stood still";
        // Read again without an update between, so the state must depend on the board alone.
        EXPECT_EQ(parts.board_state(), before) << "a still board's state changed by itself";

        const std::optional<Move> move = first_move(type, game);
        ASSERT_TRUE(move.has_value());
        // Pressed, glided and let go as a hand does: while anything moves there is no state.
        bool stood_empty = false;
        mouse = move->press;
        // One update with the pointer at the new place before the press, so the game has seen the
        // position when the button goes down.
        game.update(kStep);
        game.on_select_press();
        // Ten equal moves. Multiplying before dividing loses no remainder on the way: from 100 to
        // 155 the first stop is 105 and the tenth is exactly 155.
        for (int i = 1; i <= 10; ++i) {
            mouse = {move->press.x + (move->release.x - move->press.x) * i / 10,
                move->press.y + (move->release.y - move->press.y) * i / 10};
            game.update(kStep);
            stood_empty = stood_empty || parts.board_state().empty();
        }
        game.on_select_release();
        std::string after;
        // At least two updates run even when the first already gives a state, so a move that
        // starts to show one update late isn't missed. The cap is thirty seconds of game time.
        for (int i = 0; i < 3000 && (after.empty() || i < 2); ++i) {
            game.update(kStep);
            after = parts.board_state();
            stood_empty = stood_empty || after.empty();
        }
        // The flag gathers both the glide and the time after the release, because games differ in
        // when they start to move.
        EXPECT_TRUE(stood_empty) << "a state was given while the board moved";
        EXPECT_FALSE(after.empty()) << "the board never stood still after the move";
        EXPECT_NE(after, before);
    }
}

TEST_F(MiniGameBoardStateTest, TheLineMatchingStateIsItsSizeThenEachCellsKindRowByRow)
{
    const std::string file = tovak::minigames::settings_file_name();
    auto document = tovak::minigames::load_settings_file(file);
    gui::MiniGameHostFunctions host;
    host.mouse_position = [] { return math::Point2<int>{0, 0}; };
    gui::MiniGameParts parts = gui::make_mini_game_parts("linematch", *document, file, "linematch_sample", host);
    auto& game = static_cast<tovak::linematch::LineMatch&>(*parts.game);
    std::string state;
    // A state exists only for a still board, so an empty string means the game has to run on.
    for (int i = 0; i < 1000 && state.empty(); ++i) {
        game.update(0.01f);
        state = parts.board_state();
    }
    // Read with no update since the state was taken, so both describe the same board.
    const minigametest::LineMatchBoard board = minigametest::LineMatchBoard::read(game);
    // A board of 2 rows and 3 columns gives "2 3" followed by six kinds, with single spaces
    // between and none at the end.
    std::string expected = std::to_string(board.rows) + " " + std::to_string(board.columns);
    for (int kind : board.kinds)
        expected += " " + std::to_string(kind);
    EXPECT_EQ(state, expected);
}

} // namespace
} // namespace gametest
