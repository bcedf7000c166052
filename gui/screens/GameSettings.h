#pragma once
// The screens' settings in the application store, registered with their defaults when the
// program starts.
#include "library/ui/ConfigValue.h"

#include <string>

namespace tovak::brakken::gui::settings {

extern ui::ConfigValueReadOnly<bool> skip_logo; // "debug/@skip_logo"
extern ui::ConfigValueReadOnly<bool> loading_close_auto; // "loading_screen/@close_auto"
extern ui::ConfigValueReadOnly<unsigned int> loading_tick; // "loading_screen/@loading_tick", milliseconds
extern ui::ConfigValueReadOnly<int> name_max_width; // "new_player_screen/@name_max_width", pixels
extern ui::ConfigValueReadOnly<bool> open_single_mode; // "debug/@open_single_mode"
extern ui::ConfigValueReadOnly<bool> skip_comics; // "debug/@skip_comics"

} // namespace tovak::brakken::gui::settings
