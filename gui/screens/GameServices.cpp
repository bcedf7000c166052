/*
 * Finds the game's services behind the engine's global application by dynamic cast.
 */
#include "gui/screens/GameServices.h"

#include "engine/app/AppBase.h"

namespace tovak::brakken::gui {

GameServices* game_services() { return dynamic_cast<GameServices*>(Engine::gApplication); }

} // namespace tovak::brakken::gui
