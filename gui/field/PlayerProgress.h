#pragma once
// The current player's campaign progress as the field uses it, and the running game as the
// player's record takes it.
#include "Core/ProgressRunningGame.h"

#include <boost/shared_ptr.hpp>

namespace tovak::brakken::logic {
class Game;
}

namespace tovak::brakken::core {
class CampaignPlayer;
class Session;
} // namespace tovak::brakken::core

namespace tovak::brakken::gui {

// The progress of the session's current player; empty without a player.
boost::shared_ptr<core::CampaignPlayer> current_progress(core::Session& session);

// The lives left and the items held of a running game.
class GameRecordSource : public core::RunningGame {
public:
    explicit GameRecordSource(const logic::Game& game) : m_game(game) { }
    int32_t fouls_left() const override;
    std::vector<core::HeldItem> held_items() const override;

private:
    const logic::Game& m_game;
};

} // namespace tovak::brakken::gui
