/*
 * Ties each panel setting to its configuration key; the colour stays text until panel_color parses
 * it.
 */
#include "gui/field/InterfaceSettings.h"

namespace tovak::brakken::gui::panel_settings {

ui::ConfigValueReadOnly<float> clock_speed_max("game_interface/@clock_speed_max", 5.0f);
ui::ConfigValueReadOnly<std::string> task_contour_color("game/@task_contour_color", "0; 0; 0");

} // namespace tovak::brakken::gui::panel_settings
