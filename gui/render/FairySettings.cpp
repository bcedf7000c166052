/*
 * Defines the fairy's timing and reward, read when an appearance is scheduled, when she is created
 * and when a caught one is destroyed.
 */
#include "gui/render/FairySettings.h"

namespace tovak::brakken::gui::settings {

ui::ConfigValueReadOnly<float> fairy_appear_interval_min("fairy/@appear_interval_min", 10.0f);
ui::ConfigValueReadOnly<float> fairy_appear_interval_max("fairy/@appear_interval_max", 15.0f);
ui::ConfigValueReadOnly<float> fairy_disappear_interval_min("fairy/@disappear_interval_min", 20.0f);
ui::ConfigValueReadOnly<float> fairy_disappear_interval_max("fairy/@disappear_interval_max", 30.0f);
// A quarter of full readiness, which is 1: four catches would fill an empty tip.
ui::ConfigValueReadOnly<float> fairy_tip_progress_inc("fairy/@tip_progress_inc", 0.25f);

namespace {
// Kept in the configuration file beside the others, read nowhere.
ui::ConfigValueReadOnly<unsigned int> fairy_alpha_threshold("fairy/@alpha_threshold", 100u);
} // namespace

} // namespace tovak::brakken::gui::settings
