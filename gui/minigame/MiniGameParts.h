#pragma once
// A mini-game as its host screen holds it: the settings record and the game made from it by the
// game's type name, and what the host does for some games beyond the common interface (the
// line-matching game's progress bar and shuffle, the gears game's debug keys). Tests hand the host
// parts of their own.
#include "minigames/HostFunctions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tovak::ui {
class MiniGameBase;
class MiniGameSettingsBase;
class XmlFile;
} // namespace tovak::ui

namespace tovak::brakken::gui {

struct MiniGameParts {
    // Declared before the game, which reads it to its end.
    std::unique_ptr<ui::MiniGameSettingsBase> settings;
    std::unique_ptr<ui::MiniGameBase> game;
    // Line matching: the fraction of the goal reached (the bar's target), whether no move is left
    // and the new boards; all empty for the other games.
    std::function<float()> progress_target;
    std::function<bool()> needs_shuffle;
    std::function<void()> shuffle;
    // A debug key the game takes (gears only); empty for the others.
    std::function<void(int key)> debug_key;
    // The board's state for the run's trace (MiniGameBoardState.h).
    std::function<std::string()> board_state;
};

// What the host hands to every game: the mouse in the screen's coordinates and a poster of the
// game's event of a kind.
struct MiniGameHostFunctions {
    minigames::MousePosition mouse_position;
    std::function<void(int32_t kind)> post_event;
};

// Makes the game by its exact type name ("gears", "puzzle", "pipe", "linematch") from the board
// `node` of the loaded settings file (`file` is its name: the gears settings read it themselves)
// and creates it. Any other name raises "Incorrect mini-game type: " + the name; a board the game
// refuses raises its error with the file's name in front; the readers' other errors pass on.
MiniGameParts make_mini_game_parts(const std::string& type, const ui::XmlFile& document, const std::string& file,
    const std::string& node, const MiniGameHostFunctions& host);

// The line-matching bar's target: consumed ÷ goal, at most 1.0; 1.0 when the goal is 0, whose
// board is complete at once.
float linematch_progress_target(uint32_t consumed, uint32_t goal);

// The bar's left edge: wholly left of the anchor at progress 0, at the anchor at 1.0.
int progress_bar_left(int anchor_x, int width, float progress);

// The cursor manager's kind for the game's cursor kind: 1 hand (11), 2 dragging (12), 3 attach
// (6, the puzzle only), 11 none (-1), anything else the pointer (0).
int mini_game_cursor(int game_cursor, bool puzzle);

} // namespace tovak::brakken::gui
