/*
 * Defines the settings objects, each built from its configuration path and a value of its type.
 * They are namespace-scope objects, so static initialisers in other source files cannot count on
 * them being constructed.
 */
#include "gui/render/RenderSettings.h"

namespace tovak::brakken::gui::settings {

ui::ConfigValueReadOnly<bool> draw_image_visible_box("debug/@draw_image_visible_box", false);
ui::ConfigValueReadOnly<bool> draw_images_contours("debug/@draw_images_contours", false);
ui::ConfigValueReadOnly<bool> draw_control_rect("debug/@draw_control_rect", false);
ui::ConfigValueReadOnly<unsigned int> tips_lights_num("game-tips_lights/@tips_lights_num", 3u);
ui::ConfigValueReadOnly<float> tips_lights_dtime("game-tips_lights/@tips_lights_dtime", 1.0f);

} // namespace tovak::brakken::gui::settings
