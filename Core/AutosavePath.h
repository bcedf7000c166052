#pragma once
// The folder of the players' saved games: the user data folder followed by "saves\autosave".
#include <string>

namespace tovak::brakken::gui {

std::string autosave_path();

} // namespace tovak::brakken::gui
