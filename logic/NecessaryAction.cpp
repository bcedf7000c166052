/*
 * Reads the two texts of a level's closing action from the attributes below a document path.
 */
#include "logic/NecessaryAction.h"

#include "logic/LevelDocument.h"

namespace tovak::brakken::logic {

void NecessaryAction::load(const LevelDocument& document, const std::string& path)
{
    title_key = document.get_string(path + "/@title_key");
    dyn_obj_id = document.get_string(path + "/@dyn_obj_id");
}

} // namespace tovak::brakken::logic
