/*
 * Defines the ghosts' settings, each pairing a configuration path with a default value; Ghost and
 * GhostRenderer read them through value() at the moment of use.
 */
#include "gui/render/GhostSettings.h"

namespace tovak::brakken::gui::settings {

// Ten hits take 1.001 from a life of 1, so the tenth kills.
ui::ConfigValueReadOnly<float> ghost_click_damage("game/@ghost_click_damage", 0.1001f);
ui::ConfigValueReadOnly<unsigned int> ghost_alpha_threshold("game/@ghost_alpha_threshold", 100u);
ui::ConfigValueReadOnly<float> ghost_time_k("game/@ghost_time_k", 3.0f);
ui::ConfigValueReadOnly<float> ghost_speed_k_max("game/@ghost_damage__speed_k_max", 2.0f);
ui::ConfigValueReadOnly<float> ghost_time_speed_k_max("game/@ghost_damage__time_speed_k_max", 1.0f);
ui::ConfigValueReadOnly<float> ghost_time_accel("game/@ghost_damage__time_accel", 0.5f);
ui::ConfigValueReadOnly<float> ghost_disappearing_time("game/@ghost_disappearing_time", 1.0f);

} // namespace tovak::brakken::gui::settings
