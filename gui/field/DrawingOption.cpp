/*
 * Defines the one shared setting object that its header declares extern.
 */
#include "gui/field/DrawingOption.h"

namespace tovak::brakken::gui::options {

tovak::ui::UserConfigValue<bool> acceleration_3d("screen/@acceleration_3d", true);

} // namespace tovak::brakken::gui::options
