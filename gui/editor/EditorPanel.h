#pragma once
// The editor's panel: a control over the field with the 36 controls that show and change the
// selected place (its point, object, shadow, keys, colours, mirroring and shadow), the plane and
// mode lines, and the buttons of the editor's operations. It docks at the left or the right edge.
#include "gui/editor/EditorState.h"
#include "library/Geometry.h"

#include <memory>
#include <string>

namespace tovak::ui {
class Control;
}

namespace tovak::brakken::editor {

class LevelEditor;
struct EditorControls;

class EditorPanel {
public:
    static constexpr const char* kSkinPath = "menu/editor-interface";

    // Made hidden; its buttons run the editor's operations.
    EditorPanel(EditorState& state, LevelEditor& editor);
    ~EditorPanel();

    bool is_visible() const;
    void hide();
    bool contains(int x, int y) const;
    // Whether the point is on the panel while it shows.
    bool holds(const math::Point2<int>& point) const;
    bool is_editing_text() const;
    void dock_left();
    void dock_right();
    void show_controls();
    void hide_controls();

    // Selects the place (or none, with the end) and shows its values.
    void select_place(EditorState::PlaceIt place);
    // Shows the selected place's values again.
    void refresh();
    // Empties the position fields, which otherwise keep the last place's point with none selected.
    void clear_position();
    void fill_groups_list();
    void fill_group_list();
    void fill_shadows_list();

    tovak::ui::Control& control() { return *m_panel; }
    EditorControls& controls() { return *m_controls; }

private:
    void build_controls();
    void apply_coordinates();
    void on_row_changed(const std::string& suffix);
    void on_check(const std::string& suffix, bool checked);
    void choose_group_item(int item);
    void choose_shadow(int item);
    void add_key();
    void del_key();

    EditorState& m_state;
    LevelEditor& m_editor;
    std::unique_ptr<tovak::ui::Control> m_panel;
    std::unique_ptr<EditorControls> m_controls;
    // While the panel shows a place's values its check boxes are set without recording snapshots.
    bool m_refreshing = false;
};

} // namespace tovak::brakken::editor
