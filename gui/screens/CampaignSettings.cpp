/*
 * Holds the campaign's debug switches as global objects; by default dialogs are not skipped and
 * the start indices are chapter 0, group 0.
 */
#include "gui/screens/CampaignSettings.h"

namespace tovak::brakken::gui::settings {

ui::ConfigValueReadOnly<bool> skip_dialogs("debug/@skip_dialogs", false);
ui::ConfigValueReadOnly<unsigned int> start_chapter_index("debug/@start_chapter_index", 0);
ui::ConfigValueReadOnly<unsigned int> start_group_index("debug/@start_group_index", 0);
ui::ConfigValueReadOnly<bool> open_all_levels("debug/@open_all_levels", false);

} // namespace tovak::brakken::gui::settings
