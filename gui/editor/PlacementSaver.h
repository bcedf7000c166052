#pragma once
// Saving the editor's places: they go to the level's layout, which writes its placement file.
#include "gui/editor/EditorState.h"

namespace tovak::brakken::editor {

class PlacementSaver {
public:
    explicit PlacementSaver(EditorState& state) : m_state(state) { }

    // False when the file could not be written; the designer is told and keeps editing.
    bool save();

private:
    EditorState& m_state;
};

} // namespace tovak::brakken::editor
