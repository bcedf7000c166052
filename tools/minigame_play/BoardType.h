#pragma once
// What the play tool knows of each kind of mini-game board: how to make its settings and game
// from the settings file, what the host screen does for it beside the update, and how its solver
// plays. A game joins the tool with one file that defines its BoardType and one line in
// board_types() (BoardTypes.cpp).
#include "library/Geometry.h"
#include "minigames/HostFunctions.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tovak::ui {
class MiniGameBase;
class XmlFile;
} // namespace tovak::ui

namespace minigameplay {

// One thing the solver's hand does; moves glide over a few steps, the rest take one step.
struct GestureStep {
    enum Action { jump, move, select_press, select_release, context_press, context_release } action;
    tovak::math::Point2<int> at;
};
using Gesture = std::vector<GestureStep>;

// A click (press and release) at a point.
Gesture click_at(tovak::math::Point2<int> point, bool context = false);
// Press at one point, glide to another, release there.
Gesture drag(tovak::math::Point2<int> from, tovak::math::Point2<int> to);

struct PlayHost {
    // Where the game reads the mouse: the window's pointer, or the solver's hand while it plays.
    tovak::minigames::MousePosition mouse;
    tovak::minigames::GameEvent game_event;
    // The boxes of the host screen's controls over the board (its close button), which take the
    // presses on them: the solver's hand grips nothing there.
    std::vector<tovak::math::Box2> covered;
};

class PlayedBoard {
public:
    virtual ~PlayedBoard() = default;
    virtual tovak::ui::MiniGameBase& game() = 0;
    // What the host screen does for this game each step before the update (line matching: the
    // shuffle the host offers when no move is left, taken at once).
    virtual void host_step() { }
    // The solver's next move, none while the game is busy or it finds none.
    virtual std::optional<Gesture> next_move() = 0;
    // Brings the board to a state the game wrote to its trace (the host's "board" lines); false
    // when the text does not fit the board or the game has no such state.
    virtual bool set_state(const std::string& /*text*/) { return false; }
};

// The gesture as text: each step's action and point ("jump 10 20 select_press 10 20 ...").
std::string gesture_text(const Gesture& gesture);
// The whole numbers of a state text, none when anything else stands in it.
std::optional<std::vector<int>> state_numbers(const std::string& text);

struct BoardType {
    const char* name;
    // The settings below `node` of the loaded file (`file` is its name, for games that read it
    // themselves) and the created game.
    std::unique_ptr<PlayedBoard> (*make)(
        const tovak::ui::XmlFile& document, const std::string& file, const std::string& node, const PlayHost& host);
};

// Every kind the tool can show, by the type names of the game's level actions.
const std::vector<BoardType>& board_types();

} // namespace minigameplay
