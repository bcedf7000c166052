/*
 * Gives storage to four option objects shared across the screens; full screen and custom cursors
 * start on, both volumes at 50.
 */
#include "gui/screens/PlayerOptions.h"

namespace tovak::brakken::gui::options {

tovak::ui::UserConfigValue<bool> full_screen("screen/@full_screen", true);
tovak::ui::UserConfigValue<bool> custom_cursors("screen/@custom_cursors", true);
tovak::ui::UserConfigValue<int> sound_volume("sound/@volume", 50);
tovak::ui::UserConfigValue<int> music_volume("music/@volume", 50);

} // namespace tovak::brakken::gui::options
