#pragma once
// The player's choice of 3-D drawing ("screen/@acceleration_3d" of the user store, on unless the
// player or a machine without 3-D turned it off): the one definition of its key and its default.
// The field reads it at each draw, the screens and the application through it; the application
// hands it to the display at the start and writes back what the display could do.
#include "library/ui/ConfigValue.h"

namespace tovak::brakken::gui::options {

extern tovak::ui::UserConfigValue<bool> acceleration_3d;

} // namespace tovak::brakken::gui::options
