/*
 * Turns the four kinds of mini-game board into comparable text, with one overload per game. Each
 * overload first makes sure, as a whole or element by element, that the board is at rest, and
 * gives up with an empty string otherwise. The games are only read.
 */
#include "gui/minigame/MiniGameBoardState.h"

#include "gears/Gear.h"
#include "gears/Gears.h"
#include "linematch/LineMatch.h"
#include "linematch/LineMatchSettings.h"
#include "pipe/PipeConnection.h"
#include "pipe/PipeElement.h"
#include "pipe/PipeSettings.h"
#include "puzzle/Piece.h"
#include "puzzle/Puzzle.h"

#include <cmath>

namespace tovak::brakken::gui {

std::string board_state(const linematch::LineMatch& game)
{
    if (!game.is_idle() || game.is_holding())
        return {};
    const int rows = static_cast<int>(game.settings().m_rows);
    const int columns = static_cast<int>(game.settings().m_columns);
    std::string text = std::to_string(rows) + " " + std::to_string(columns);
    // Rows are the outer loop, so a 2 by 3 board gives "2 3" followed by six kinds, the first
    // three from row 0.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            text += " " + std::to_string(game.kind_at({c, r}));
    return text;
}

std::string board_state(const pipe::PipeConnection& game)
{
    std::string text;
    for (int r = 0; r < game.settings().m_rows; ++r)
        for (int c = 0; c < game.settings().m_cols; ++c) {
            const pipe::PipeElement* element = game.element({c, r});
            // One turning element discards the text gathered so far, so a half-written board is
            // not returned.
            if (element->state() != pipe::PipeElement::idle)
                return {};
            text += (text.empty() ? "" : " ") + std::to_string(element->rotation());
        }
    return text;
}

std::string board_state(const puzzle::Puzzle& game)
{
    std::string text;
    for (const auto& piece : game.pieces()) {
        // A piece that is attached but not yet placed is still settling, and its position would
        // change again.
        if (piece->is_held() || (piece->is_attached() && !piece->is_placed()))
            return {};
        text += (text.empty() ? "" : " ") + std::to_string(piece->position().x) + ","
            + std::to_string(piece->position().y);
    }
    return text;
}

std::string board_state(const gears::Gears& game)
{
    std::string text;
    for (const auto& gear : game.gears()) {
        if (gear->is_held() || gear->state() == gears::Gear::State::attaching
            || gear->state() == gears::Gear::State::detaching)
            return {};
        // Gear positions are fractional; rounding to the nearest pixel turns 12.6 into 13, where
        // plain truncation would give 12.
        text += (text.empty() ? "" : " ") + std::to_string(std::lround(gear->position().x)) + ","
            + std::to_string(std::lround(gear->position().y));
    }
    return text;
}

} // namespace tovak::brakken::gui
