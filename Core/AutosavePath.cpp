/*
 * Joins the two parts as they stand, adding no separator between them.
 */
#include "Core/AutosavePath.h"

#include "engine/toolbox/DataFolders.h"

namespace tovak::brakken::gui {

std::string autosave_path() { return Engine::GetUserDataFolder() + "saves\\autosave"; }

} // namespace tovak::brakken::gui
