#pragma once
// The running game's configuration keys in the application store: registered with their defaults
// when the program starts, and copied into the logic's settings whenever the store refreshes its
// values (the logic itself links no configuration store).
#include <string>
#include <vector>

namespace tovak::brakken::core {

// The keys, in the order they are registered.
std::vector<std::string> game_setting_keys();

} // namespace tovak::brakken::core
