/*
 * Creates the level editor and hands its ownership to the caller as the field's interface.
 */
#include "gui/editor/MakeEditor.h"

#include "gui/editor/LevelEditor.h"

namespace tovak::brakken::editor {

std::unique_ptr<gui::EditorInterface> make_editor(gui::GameDesktop& desktop)
{
    return std::make_unique<LevelEditor>(desktop);
}

} // namespace tovak::brakken::editor
