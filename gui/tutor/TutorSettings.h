#pragma once
// The tutor's settings in the application store; times in seconds of the tutor's clock.
#include "library/ui/ConfigValue.h"

namespace tovak::brakken::tutor::settings {

extern ui::ConfigValueReadOnly<float> teach_time_interval_min; // "tutor/@teach_time_interval_min"
extern ui::ConfigValueReadOnly<float> remind_interval; // "tutor/@remind_interval"
extern ui::ConfigValueReadOnly<float> dyn_obj_time_to_teach; // "tutor_lesson_dyn_obj/@time_to_teach"
extern ui::ConfigValueReadOnly<float> ghosts_time_to_teach; // "tutor_lesson_ghosts/@time_to_teach"
extern ui::ConfigValueReadOnly<float> time_time_to_teach; // "tutor_lesson_time/@time_to_teach"
extern ui::ConfigValueReadOnly<float> tip_time_to_teach; // "tutor_lesson_tip/@time_to_teach"
extern ui::ConfigValueReadOnly<float> tip_remind_interval; // "tutor_lesson_tip/@remind_interval"

} // namespace tovak::brakken::tutor::settings
