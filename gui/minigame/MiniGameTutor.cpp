#include "gui/minigame/MiniGameTutor.h"

#include "gui/field/Tutor.h"

namespace tovak::brakken::gui {

std::unique_ptr<Tutor> make_mini_game_tutor(MiniGameScreen&) { return nullptr; }

std::unique_ptr<Tutor> make_field_tutor(GameDesktop&) { return nullptr; }

} // namespace tovak::brakken::gui
