/*
 * Defines the screens' settings, each tying a configuration path to its default. As globals of one
 * file they are constructed in the order written; globals of other files can't count on finding
 * them ready.
 */
#include "gui/screens/GameSettings.h"

namespace tovak::brakken::gui::settings {

ui::ConfigValueReadOnly<bool> skip_logo("debug/@skip_logo", false);
ui::ConfigValueReadOnly<bool> loading_close_auto("loading_screen/@close_auto", true);
ui::ConfigValueReadOnly<unsigned int> loading_tick("loading_screen/@loading_tick", 10);
ui::ConfigValueReadOnly<int> name_max_width("new_player_screen/@name_max_width", 100);
ui::ConfigValueReadOnly<bool> open_single_mode("debug/@open_single_mode", false);
ui::ConfigValueReadOnly<bool> skip_comics("debug/@skip_comics", false);

} // namespace tovak::brakken::gui::settings
