#pragma once
// Installs in a session controller the makers of what lives above the screens: the mini-game
// host screen (for the campaign's mini-game actions and the field's locked objects) and the game
// field's tutor.
namespace tovak::brakken::gui {

class SessionControllerBase;

void install_mini_game_makers(SessionControllerBase& controller);

} // namespace tovak::brakken::gui
