#include "gui/editor/MakeEditor.h"

#include "gui/editor/EditorInterface.h"

namespace tovak::brakken::editor {

std::unique_ptr<gui::EditorInterface> make_editor(gui::GameDesktop& desktop)
{
    return std::make_unique<EditorInterface>(desktop);
}

} // namespace tovak::brakken::editor
