#pragma once
// The settings of the ghosts.
#include "library/ui/ConfigValue.h"

namespace tovak::brakken::gui::settings {

extern ui::ConfigValueReadOnly<float> ghost_click_damage; // "game/@ghost_click_damage", life per hit
extern ui::ConfigValueReadOnly<unsigned int> ghost_alpha_threshold; // "game/@ghost_alpha_threshold"
extern ui::ConfigValueReadOnly<float> ghost_time_k; // "game/@ghost_time_k", play-time factor
extern ui::ConfigValueReadOnly<float> ghost_speed_k_max; // "game/@ghost_damage__speed_k_max"
extern ui::ConfigValueReadOnly<float> ghost_time_speed_k_max; // "game/@ghost_damage__time_speed_k_max"
extern ui::ConfigValueReadOnly<float> ghost_time_accel; // "game/@ghost_damage__time_accel"
extern ui::ConfigValueReadOnly<float> ghost_disappearing_time; // "game/@ghost_disappearing_time"

} // namespace tovak::brakken::gui::settings
