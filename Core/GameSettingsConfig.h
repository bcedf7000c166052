#pragma once
// The running game's configuration keys in the application store: registered with their defaults
// when the program starts, and copied into the logic's settings whenever the store refreshes its
// values (the logic itself links no configuration store).
#include "library/ui/ConfigValue.h"

#include <string>
#include <vector>

namespace tovak::brakken::core {

// The keys, in the order they are registered.
std::vector<std::string> game_setting_keys();

// The screen's size ("screen/@lx", "screen/@ly"), pixels: the one place these keys are registered;
// the screens and the field read it from here.
extern const ui::ConfigValueReadOnly<int>& screen_width;
extern const ui::ConfigValueReadOnly<int>& screen_height;

} // namespace tovak::brakken::core
