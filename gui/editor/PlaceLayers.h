#pragma once
// The draw levels of the editor's places: raising the selected place just above, or lowering it
// just below, the nearest overlapping picture on its plane, level objects included; what lies
// between moves by one to make room.
#include "gui/editor/EditorState.h"

namespace tovak::brakken::editor {

class EditorPanel;

class PlaceLayers {
public:
    PlaceLayers(EditorState& state, EditorPanel& panel);

    void raise_place() { shift_levels(true); }
    void lower_place() { shift_levels(false); }

private:
    void shift_levels(bool up);

    EditorState& m_state;
    EditorPanel& m_panel;
};

} // namespace tovak::brakken::editor
