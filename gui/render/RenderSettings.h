#pragma once
// The settings the renderers read.
#include "library/ui/ConfigValue.h"

namespace tovak::brakken::gui::settings {

extern ui::ConfigValueReadOnly<bool> draw_image_visible_box; // "debug/@draw_image_visible_box"
extern ui::ConfigValueReadOnly<bool> draw_images_contours; // "debug/@draw_images_contours"
extern ui::ConfigValueReadOnly<bool> draw_control_rect; // "debug/@draw_control_rect", outlines of the controls
extern ui::ConfigValueReadOnly<unsigned int> tips_lights_num; // "game-tips_lights/@tips_lights_num"
extern ui::ConfigValueReadOnly<float> tips_lights_dtime; // "game-tips_lights/@tips_lights_dtime", seconds

} // namespace tovak::brakken::gui::settings
