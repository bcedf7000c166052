#pragma once
// The tutors of the game: the mini-game lessons over a host screen, the game lessons over a game
// field.
#include <memory>

namespace tovak::brakken {
class Tutor;
}

namespace tovak::brakken::gui {

class GameDesktop;
class MiniGameScreen;
class SessionControllerBase;

std::unique_ptr<Tutor> make_mini_game_tutor(MiniGameScreen& screen);
std::unique_ptr<Tutor> make_field_tutor(SessionControllerBase& controller, GameDesktop& desktop);

} // namespace tovak::brakken::gui
