/*
 * Defines the tutor's delays, each tied to its path in the store. Globals of other files should
 * only bind references to these and call value() at run time, because initialisation order across
 * files is not fixed.
 */
#include "gui/tutor/TutorSettings.h"

namespace tovak::brakken::tutor::settings {

ui::ConfigValueReadOnly<float> teach_time_interval_min("tutor/@teach_time_interval_min", 10.0f);
ui::ConfigValueReadOnly<float> remind_interval("tutor/@remind_interval", 3.0f);
ui::ConfigValueReadOnly<float> dyn_obj_time_to_teach("tutor_lesson_dyn_obj/@time_to_teach", 15.0f);
ui::ConfigValueReadOnly<float> ghosts_time_to_teach("tutor_lesson_ghosts/@time_to_teach", 90.0f);
ui::ConfigValueReadOnly<float> time_time_to_teach("tutor_lesson_time/@time_to_teach", 30.0f);
ui::ConfigValueReadOnly<float> tip_time_to_teach("tutor_lesson_tip/@time_to_teach", 10.0f);
ui::ConfigValueReadOnly<float> tip_remind_interval("tutor_lesson_tip/@remind_interval", 180.0f);

} // namespace tovak::brakken::tutor::settings
