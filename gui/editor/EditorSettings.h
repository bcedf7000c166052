#pragma once
// The settings the level editor reads.
#include "library/ui/ConfigValue.h"

namespace tovak::brakken::editor::settings {

extern ui::ConfigValueReadOnly<float> place_radius; // "editor/@place_radius"

} // namespace tovak::brakken::editor::settings
