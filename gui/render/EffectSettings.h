#pragma once
// The settings of the particle effects, read when an effect is made.
#include "library/ui/ConfigValue.h"

namespace tovak::brakken::gui::settings {

struct OutlineStars {
    ui::ConfigValueReadOnly<float>& interval; // smallest spacing along the outline, pixels
    ui::ConfigValueReadOnly<float>& life_time; // seconds
    ui::ConfigValueReadOnly<unsigned int>& num_max; // most stars per outline
};
extern const OutlineStars tip_stars; // "effect_tip/@..."
extern const OutlineStars take_obj_stars; // "effect_take_obj/@..."
extern const OutlineStars open_obj_stars; // "effect_open_obj/@..."

extern ui::ConfigValueReadOnly<float> take_obj_alpha_speed; // "effect_take_obj/@alpha_speed"
extern ui::ConfigValueReadOnly<float> open_obj_star_life_time_dispersion;
extern ui::ConfigValueReadOnly<float> open_obj_star_scale_dispersion;
extern ui::ConfigValueReadOnly<float> open_obj_star_speed;
extern ui::ConfigValueReadOnly<float> open_obj_speed_dispersion;
extern ui::ConfigValueReadOnly<float> open_obj_friction;
extern ui::ConfigValueReadOnly<float> open_obj_gravitation;
extern ui::ConfigValueReadOnly<float> open_obj_stars_inside_rate;
extern ui::ConfigValueReadOnly<float> open_obj_stars_inside_time_creation;
extern ui::ConfigValueReadOnly<float> open_obj_star_inside_life_time;
extern ui::ConfigValueReadOnly<float> open_obj_star_inside_life_time_dispersion;
extern ui::ConfigValueReadOnly<float> open_obj_star_inside_scale_dispersion;
extern ui::ConfigValueReadOnly<float> open_obj_stars_contour_time_creation;

} // namespace tovak::brakken::gui::settings
