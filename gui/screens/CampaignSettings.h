#pragma once
// The campaign's settings in the application store, registered with their defaults when the
// program starts.
#include "library/ui/ConfigValue.h"

#include <string>

namespace tovak::brakken::gui::settings {

extern ui::ConfigValueReadOnly<bool> skip_dialogs; // "debug/@skip_dialogs"
extern ui::ConfigValueReadOnly<unsigned int> start_chapter_index; // "debug/@start_chapter_index"
extern ui::ConfigValueReadOnly<unsigned int> start_group_index; // "debug/@start_group_index"
extern ui::ConfigValueReadOnly<bool> open_all_levels; // "debug/@open_all_levels", read by nothing

} // namespace tovak::brakken::gui::settings
