/*
 * Defines the configuration values that the tip, take and open particle effects read while their
 * stars are being built. The spacing, life time and cap of the outline stars stay private here and
 * leave only through three bundles of references, so one outline routine can serve all the
 * effects. The other values are shared with the builders by name.
 */
#include "gui/render/EffectSettings.h"

namespace tovak::brakken::gui::settings {

namespace {

ui::ConfigValueReadOnly<float> tip_stars_interval("effect_tip/@stars_interval", 1.0f);
ui::ConfigValueReadOnly<float> tip_star_life_time("effect_tip/@star_life_time", 1.0f);
ui::ConfigValueReadOnly<unsigned int> tip_stars_num_max("effect_tip/@stars_num_max", 200u);
// Kept in the configuration file beside the others, read nowhere.
ui::ConfigValueReadOnly<float> tip_star_speed("effect_tip/@star_speed", 50.0f);
ui::ConfigValueReadOnly<float> tip_speed_dispersion("effect_tip/@speed_dispersion", 0.4f);

ui::ConfigValueReadOnly<float> take_obj_stars_interval("effect_take_obj/@stars_interval", 1.0f);
ui::ConfigValueReadOnly<float> take_obj_star_life_time("effect_take_obj/@star_life_time", 1.0f);
ui::ConfigValueReadOnly<unsigned int> take_obj_stars_num_max("effect_take_obj/@stars_num_max", 200u);

ui::ConfigValueReadOnly<float> open_obj_stars_interval("effect_open_obj/@stars_interval", 1.0f);
ui::ConfigValueReadOnly<float> open_obj_star_life_time("effect_open_obj/@star_life_time", 1.0f);
ui::ConfigValueReadOnly<unsigned int> open_obj_stars_num_max("effect_open_obj/@stars_num_max", 200u);

} // namespace

// The bundles hold references, so they must follow the values they bind and see whatever those
// values hold when read. The header's extern declarations give these const objects external
// linkage; without them other sources could not link to them.
const OutlineStars tip_stars{tip_stars_interval, tip_star_life_time, tip_stars_num_max};
const OutlineStars take_obj_stars{take_obj_stars_interval, take_obj_star_life_time, take_obj_stars_num_max};
const OutlineStars open_obj_stars{open_obj_stars_interval, open_obj_star_life_time, open_obj_stars_num_max};

ui::ConfigValueReadOnly<float> take_obj_alpha_speed("effect_take_obj/@alpha_speed", 255.0f);
ui::ConfigValueReadOnly<float> open_obj_star_life_time_dispersion("effect_open_obj/@star_life_time_dispersion", 0.1f);
ui::ConfigValueReadOnly<float> open_obj_star_scale_dispersion("effect_open_obj/@star_scale_dispersion", 0.1f);
ui::ConfigValueReadOnly<float> open_obj_star_speed("effect_open_obj/@star_speed", 50.0f);
// A fraction of the speed: 50 with 0.4 gives stars flying at 30 to 70.
ui::ConfigValueReadOnly<float> open_obj_speed_dispersion("effect_open_obj/@speed_dispersion", 0.4f);
ui::ConfigValueReadOnly<float> open_obj_friction("effect_open_obj/@friction", 0.0f);
ui::ConfigValueReadOnly<float> open_obj_gravitation("effect_open_obj/@gravitation", 0.0f);
// Sparkles per pixel of the picture's cell: 100 by 80 at 0.01 makes 80.
ui::ConfigValueReadOnly<float> open_obj_stars_inside_rate("effect_open_obj/@stars_inside_rate", 0.01f);
ui::ConfigValueReadOnly<float> open_obj_stars_inside_time_creation("effect_open_obj/@stars_inside_time_creation", 0.0f);
ui::ConfigValueReadOnly<float> open_obj_star_inside_life_time("effect_open_obj/@star_inside_life_time", 1.0f);
ui::ConfigValueReadOnly<float> open_obj_star_inside_life_time_dispersion(
    "effect_open_obj/@star_inside_life_time_dispersion", 0.1f);
ui::ConfigValueReadOnly<float> open_obj_star_inside_scale_dispersion(
    "effect_open_obj/@star_inside_scale_dispersion", 0.1f);
ui::ConfigValueReadOnly<float> open_obj_stars_contour_time_creation(
    "effect_open_obj/@stars_contour_time_creation", 0.0f);

} // namespace tovak::brakken::gui::settings
