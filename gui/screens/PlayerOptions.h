#pragma once
// The player's options of the user store, each defined once with its key and its default: the
// options screen shows and writes them, the screen system follows the cursors' choice each frame
// and the application applies them at the start. The 3-D drawing choice lives with the field,
// which reads it too.
#include "gui/field/DrawingOption.h"
#include "library/ui/ConfigValue.h"

namespace tovak::brakken::gui::options {

// "screen/@full_screen": the game fills the screen unless the player chose a window.
extern tovak::ui::UserConfigValue<bool> full_screen;
// "screen/@custom_cursors": the game's own cursor pictures.
extern tovak::ui::UserConfigValue<bool> custom_cursors;
// "sound/@volume" and "music/@volume", percent.
extern tovak::ui::UserConfigValue<int> sound_volume;
extern tovak::ui::UserConfigValue<int> music_volume;

} // namespace tovak::brakken::gui::options
