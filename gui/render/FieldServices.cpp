/*
 * Supplies the default sound playing, which a field may override.
 */
#include "gui/render/FieldServices.h"

#include "library/ui/SoundHelper.h"

namespace tovak::brakken::gui {

void FieldServices::play_sound(const std::string& path) { ui::play_sound(path, false); }

} // namespace tovak::brakken::gui
