#pragma once
// The settings of the fairy.
#include "library/ui/ConfigValue.h"

namespace tovak::brakken::gui::settings {

extern ui::ConfigValueReadOnly<float> fairy_appear_interval_min; // "fairy/@appear_interval_min", game seconds
extern ui::ConfigValueReadOnly<float> fairy_appear_interval_max; // "fairy/@appear_interval_max"
extern ui::ConfigValueReadOnly<float> fairy_disappear_interval_min; // "fairy/@disappear_interval_min"
extern ui::ConfigValueReadOnly<float> fairy_disappear_interval_max; // "fairy/@disappear_interval_max"
extern ui::ConfigValueReadOnly<float> fairy_tip_progress_inc; // "fairy/@tip_progress_inc"

} // namespace tovak::brakken::gui::settings
