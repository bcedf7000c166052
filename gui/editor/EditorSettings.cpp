/*
 * Defines the read-only configuration value behind the editor's place radius.
 */
#include "gui/editor/EditorSettings.h"

namespace tovak::brakken::editor::settings {

ui::ConfigValueReadOnly<float> place_radius("editor/@place_radius", 3.0f);

} // namespace tovak::brakken::editor::settings
