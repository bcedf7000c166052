#pragma once
// The interface layer's own settings in the application store.
#include "library/ui/ConfigValue.h"

namespace tovak {
namespace ui {

// "app/@dt": the length of the fixed update step in seconds (0.032).
extern ConfigValueReadOnly<float> app_dt;
// "app/@use_visual_property_holders": the visual holders overlay is available (false).
extern ConfigValueReadOnly<bool> use_visual_property_holders;
// "debug/@debug_keys": the engine's debug keys are on (false).
extern ConfigValueReadOnly<bool> debug_keys;

} // namespace ui
} // namespace tovak
