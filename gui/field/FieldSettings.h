#pragma once
// The settings the game field reads.
#include "library/ui/ConfigValue.h"

#include <string>

namespace tovak::brakken::gui::field_settings {

extern ui::ConfigValueReadOnly<float> camera_speed; // "game/@camera_speed", pixels a second
extern ui::ConfigValueReadOnly<unsigned int> scrolling_zone_width; // "game/@scrolling_zone_width"
extern ui::ConfigValueReadOnly<float> ghost_kick_time; // "game/@ghost_kick_time", seconds
extern ui::ConfigValueReadOnly<bool> draw_stats; // "debug/@draw_stats"
extern ui::ConfigValueReadOnly<bool> draw_shapes; // "debug/@draw_shapes"
extern ui::ConfigValueReadOnly<bool> draw_shapes_rects; // "debug/@draw_shapes_rects"
extern ui::ConfigValueReadOnly<bool> draw_level_name; // "debug/@draw_level_name"
extern ui::ConfigValueReadOnly<bool> play_open_obj; // "debug/@play_open_obj"
extern ui::ConfigValueReadOnly<int> dark_alpha; // "draw/@dyn_obj_in_separate_window__dark_alpha"

} // namespace tovak::brakken::gui::field_settings
