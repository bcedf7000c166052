#pragma once
// The level editor as the game field sees it: a control over the field that the field shows,
// hides, feeds with clicks and keys while the level is being marked, and asks for its places and
// its plane threshold. The editor itself comes with the level editor; tests use a fake.
#include <cstdint>

namespace Engine {
class Graphics;
}

namespace tovak::brakken::gui {

class EditorInterface {
public:
    // The editor's modes, as the keys D, T, M, S and E choose them.
    enum Mode : int32_t { mode_default = 0, mode_texture_corners, mode_mask_edit, mode_mask_source, mode_select };

    virtual ~EditorInterface() = default;

    virtual bool is_visible() const = 0;
    virtual void show_at_left() = 0; // at (0, 0)
    virtual void show_at_right() = 0; // at the top-right corner
    virtual void hide() = 0;
    // Whether the point lies on the editor's own controls.
    virtual bool contains(int x, int y) const = 0;
    // One of its text fields or list entries is being edited.
    virtual bool is_editing_text() const = 0;

    virtual void draw(Engine::Graphics& g) = 0;
    virtual void on_select_press() = 0;
    virtual void on_select_release() = 0;
    virtual void on_context_press() = 0;
    virtual void on_context_release() = 0;
    // A click on the field at the mouse point.
    virtual void on_field_click() = 0;
    virtual void refresh_selection() = 0;

    virtual void set_mode(int32_t mode) = 0; // a Mode
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual void copy_params() = 0;
    virtual void paste_params() = 0;
    virtual void delete_selected() = 0;

    virtual uint32_t plane_threshold() const = 0;
    virtual void set_plane_threshold(uint32_t threshold) = 0;

    // Entering and leaving the marking of the level; leaving hands the places to the layout.
    virtual void begin_editing() = 0;
    virtual void end_editing() = 0;
    virtual void give_places_to_layout() = 0;
};

} // namespace tovak::brakken::gui
