#include "library/ui/AppSettings.h"

namespace tovak {
namespace ui {

// Built in this order, so a new file lists them in this order.
ConfigValueReadOnly<float> app_dt("app/@dt", 0.032f);
ConfigValueReadOnly<bool> use_visual_property_holders("app/@use_visual_property_holders", false);
ConfigValueReadOnly<bool> debug_keys("debug/@debug_keys", false);

} // namespace ui
} // namespace tovak
