#pragma once
// The editor's handles: a press of the select button grabs the selected place's point or, in the
// corners mode, a corner or edge middle of its picture; a press of the context button grabs its
// shadow. What is held follows the pointer every frame until the release.
#include "gui/editor/EditorState.h"
#include "gui/editor/MoveablePoint.h"

#include <memory>

namespace tovak::brakken::editor {

class PlaceHandles {
public:
    explicit PlaceHandles(EditorState& state);

    void on_select_press();
    void on_select_release();
    void on_context_press();
    void on_context_release();
    // Lets go of what is held (the place it holds may be going).
    void drop() { m_held.reset(); }
    // Moves what is held to the pointer; true when a handle moved the selected place.
    bool follow_pointer();

    const MoveablePoint* held() const { return m_held.get(); }
    bool select_pressed() const { return m_select_pressed; }
    bool context_pressed() const { return m_context_pressed; }

private:
    EditorState& m_state;
    std::unique_ptr<MoveablePoint> m_held;
    bool m_shadow_drag = false;
    math::Vector2<float> m_shadow_offset;
    math::Point2<float> m_shadow_pointer;
    bool m_select_pressed = false;
    bool m_context_pressed = false;
};

} // namespace tovak::brakken::editor
