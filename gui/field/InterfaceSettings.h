#pragma once
// The settings the in-game panel reads.
#include "library/ui/ConfigValue.h"

#include <string>

namespace tovak::brakken::gui::panel_settings {

extern ui::ConfigValueReadOnly<float> clock_speed_max; // "game_interface/@clock_speed_max", shown s per s
extern ui::ConfigValueReadOnly<std::string> task_contour_color; // "game/@task_contour_color", "r; g; b"

} // namespace tovak::brakken::gui::panel_settings
