/*
 * Defines the settings as globals, each pairing a path with a value of the setting's own type.
 */
#include "gui/field/FieldSettings.h"

namespace tovak::brakken::gui::field_settings {

// The field multiplies this by the frame's seconds: 100 with a frame of 0.02 s makes a scrolling
// step of 2.
ui::ConfigValueReadOnly<float> camera_speed("game/@camera_speed", 100.0f);
ui::ConfigValueReadOnly<unsigned int> scrolling_zone_width("game/@scrolling_zone_width", 200u);
// Added to the game time of the last kick, so a kick at 10.0 keeps its cursor through 10.5.
ui::ConfigValueReadOnly<float> ghost_kick_time("game/@ghost_kick_time", 0.5f);
ui::ConfigValueReadOnly<bool> draw_stats("debug/@draw_stats", false);
ui::ConfigValueReadOnly<bool> draw_shapes("debug/@draw_shapes", false);
ui::ConfigValueReadOnly<bool> draw_shapes_rects("debug/@draw_shapes_rects", false);
ui::ConfigValueReadOnly<bool> draw_level_name("debug/@draw_level_name", false);
ui::ConfigValueReadOnly<bool> play_open_obj("debug/@play_open_obj", false);
ui::ConfigValueReadOnly<int> dark_alpha("draw/@dyn_obj_in_separate_window__dark_alpha", 150);

// Registered with the field's units; nothing reads them.
ui::ConfigValueReadOnly<float> speed_rotation("bonuses/@speed_rotation", 6.2831855f);
ui::ConfigValueReadOnly<unsigned int> high_speed_bonus_increment("bonuses/@high_speed_bonus_increment", 20u);
ui::ConfigValueReadOnly<float> foul_dtime("game/@foul_dtime", 30.0f);

} // namespace tovak::brakken::gui::field_settings
