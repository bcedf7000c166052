#pragma once
// The editor's picking: what a click on the field does in each mode. It finds the place under the
// pointer (by its marker, or by its picture), selects it, makes a new place where there is none,
// or gives the selected place a new mask cut from the picture of the place clicked.
#include "gui/editor/EditorState.h"

namespace tovak::brakken::editor {

class EditorPanel;

class PlacePicker {
public:
    using Places = EditorState::Places;
    using PlaceIt = EditorState::PlaceIt;

    PlacePicker(EditorState& state, EditorPanel& panel);

    // A click on the field at the pointer, as the mode wants it.
    void pick();
    // The place on the plane whose marker is nearest the pointer within the place radius; the end
    // for none.
    PlaceIt nearest_place(uint32_t plane);
    // The place on the plane, highest level first, whose picture holds the pointer; the end for none.
    PlaceIt selected_place_by_image(uint32_t plane);
    // A new place at the plane point, above everything on its plane, selected.
    void create_place(const math::Point2<float>& local);

private:
    void choose_mask_source();

    EditorState& m_state;
    EditorPanel& m_panel;
};

} // namespace tovak::brakken::editor
