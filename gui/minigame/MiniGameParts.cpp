/*
 * Builds a mini-game from its type name and wraps the abilities that differ between games in
 * function objects, so the host can use them without knowing the concrete class. The settings are
 * made first, the game is created from them, and both are returned together. Small conversions for
 * the progress bar and the cursor sit beside this.
 */
#include "gui/minigame/MiniGameParts.h"

#include "gears/Gears.h"
#include "gears/GearsSettings.h"
#include "gui/minigame/MiniGameBoardState.h"
#include "library/ThrowPoint.h"
#include "linematch/LineMatch.h"
#include "linematch/LineMatchSettings.h"
#include "logic/GameAction.h"
#include "minigames/SettingsKeys.h"
#include "pipe/PipeConnection.h"
#include "pipe/PipeSettings.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzleSettings.h"

#include <algorithm>
#include <cmath>

namespace tovak::brakken::gui {

namespace {

constexpr int kKeyEditMode = 69; // E
constexpr int kKeyPlayMode = 80; // P
constexpr int kKeyOutlines = 71; // G
constexpr int kKeyWritePoints = 83; // S

// The poster is copied into the returned function, which therefore does not depend on the host
// record staying alive. With an empty poster the event is simply dropped.
minigames::GameEvent event_of(const MiniGameHostFunctions& host, int32_t kind)
{
    auto post = host.post_event;
    return [post, kind] {
        if (post)
            post(kind);
    };
}

// The game is created while the settings are still held here. Moving the two owners into the parts
// does not move the objects themselves, so the raw pointer in board_state stays valid for as long
// as the game lives.
template <class Settings, class Game>
MiniGameParts made(std::unique_ptr<Settings> settings)
{
    MiniGameParts parts;
    auto game = std::make_unique<Game>();
    game->create(*settings);
    parts.board_state = [shown = game.get()] { return gui::board_state(*shown); };
    parts.settings = std::move(settings);
    parts.game = std::move(game);
    return parts;
}

} // namespace

float linematch_progress_target(uint32_t consumed, uint32_t goal)
{
    if (goal == 0)
        return 1.0f;
    // With a goal of 120, 30 consumed gives 0.25 and 150 is cut to 1.0.
    return std::min(static_cast<float>(consumed) / static_cast<float>(goal), 1.0f);
}

int progress_bar_left(int anchor_x, int width, float progress)
{
    // The missing part of the bar is shifted out to the left: anchor 300, width 200 and progress
    // 0.25 give 300 - 150 = 150.
    return anchor_x - static_cast<int>(std::trunc((1.0f - progress) * static_cast<float>(width)));
}

int mini_game_cursor(int game_cursor, bool puzzle)
{
    // Input and result are separate numberings: 11 as a result is the hand, while 11 as an input
    // asks for no cursor.
    switch (game_cursor) {
    case 1:
        return 11;
    case 2:
        return 12;
    case 3:
        return puzzle ? 6 : 0;
    case 11:
        return -1;
    default:
        return 0;
    }
}

namespace {

MiniGameParts make_parts(const std::string& type, const ui::XmlFile& document, const std::string& file,
    const std::string& node, const MiniGameHostFunctions& host)
{
    if (type == "gears") {
        MiniGameParts parts = made<gears::GearsSettings, gears::Gears>(std::make_unique<gears::GearsSettings>(
            file, node, host.mouse_position, event_of(host, logic::action_gears)));
        // The cast holds because made() has just stored exactly this type. The debug key function
        // keeps the pointer, so it must not be called after the game is destroyed.
        auto* game = static_cast<gears::Gears*>(parts.game.get());
        parts.debug_key = [game](int key) {
            if (key == kKeyEditMode)
                game->set_mode(gears::Gears::kEditMode);
            else if (key == kKeyPlayMode)
                game->set_mode(gears::Gears::kPlayMode);
            else if (key == kKeyOutlines)
                game->toggle_outlines();
            else if (key == kKeyWritePoints)
                game->write_points("gears_points.xml");
        };
        return parts;
    }
    if (type == "puzzle")
        return made<puzzle::PuzzleSettings, puzzle::Puzzle>(std::make_unique<puzzle::PuzzleSettings>(
            document, node, host.mouse_position, event_of(host, logic::action_puzzle)));
    if (type == "pipe")
        return made<pipe::PipeSettings, pipe::PipeConnection>(std::make_unique<pipe::PipeSettings>(
            document, node, host.mouse_position, event_of(host, logic::action_pipe)));
    if (type == "linematch") {
        auto settings = std::make_unique<linematch::LineMatchSettings>(
            document, node, host.mouse_position, event_of(host, logic::action_linematch));
        // The goal is copied now because the settings pointer is moved away on the next line.
        const uint32_t goal = settings->m_goal;
        MiniGameParts parts = made<linematch::LineMatchSettings, linematch::LineMatch>(std::move(settings));
        auto* game = static_cast<linematch::LineMatch*>(parts.game.get());
        parts.progress_target = [game, goal] { return linematch_progress_target(game->consumed_count(), goal); };
        parts.needs_shuffle = [game] { return game->needs_shuffle(); };
        parts.shuffle = [game] { game->shuffle(); };
        return parts;
    }
    throw_runtime_error(
        __FILE__, __LINE__, "tovak::brakken::gui::make_mini_game_parts", "Incorrect mini-game type: " + type);
}

} // namespace

MiniGameParts make_mini_game_parts(const std::string& type, const ui::XmlFile& document, const std::string& file,
    const std::string& node, const MiniGameHostFunctions& host)
{
    try {
        return make_parts(type, document, file, node, host);
    } catch (const minigames::BoardError& error) {
        // An error that already names its file goes on unchanged, so the name is not put in front
        // twice. One without a name is raised again with this file's.
        if (!error.file().empty())
            throw;
        minigames::raise_board_error_in_file(error, file);
    }
}

} // namespace tovak::brakken::gui
