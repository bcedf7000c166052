#pragma once
// The in-game level editor: a panel of controls over the game field, shown while the field shows
// a level's own places (marking mode 1) instead of a random filling. The designer picks, creates,
// drags, reshapes, re-layers and deletes places, paints masks, steps through whole snapshots,
// switches levels and saves the placement file. The field owns it (with "debug/@cheating" on)
// and drives it through the field's editor seam; it reaches the field only through GameDesktop.
// It holds the parts that do the work (the picking, the handles, the layers, the panel, the
// overlay and the saving) and runs the editing's life: entering and leaving a level's places,
// switching levels, rereading the catalogue, the snapshots and the parameter clipboard.
#include "gui/editor/EditorOverlay.h"
#include "gui/editor/EditorPanel.h"
#include "gui/editor/EditorState.h"
#include "gui/editor/PlaceHandles.h"
#include "gui/editor/PlaceLayers.h"
#include "gui/editor/PlacePicker.h"
#include "gui/editor/PlacementSaver.h"
#include "gui/editor/SlidebarWithEdit.h"
#include "gui/field/EditorInterface.h"
#include "gui/field/LevelInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tovak::ui {
class Control;
class EditBox;
class ImageCheckButton;
class ImageTextPushButton;
class ListBox;
} // namespace tovak::ui

namespace tovak::brakken::logic {
class ObjDrawingParams;
}

namespace tovak::brakken::editor {

class LevelEditor : public gui::EditorInterface {
public:
    using Places = EditorState::Places;
    using PlaceIt = EditorState::PlaceIt;

    static constexpr const char* kSkinPath = EditorPanel::kSkinPath;

    explicit LevelEditor(gui::GameDesktop& desktop);
    ~LevelEditor() override;

    // The field's seam.
    bool is_visible() const override { return m_panel.is_visible(); }
    void show_at_left() override { dock_left(); }
    void show_at_right() override { dock_right(); }
    void hide() override { m_panel.hide(); }
    bool contains(int x, int y) const override { return m_panel.contains(x, y); }
    bool is_editing_text() const override { return m_panel.is_editing_text(); }
    void draw(Engine::Graphics& g) override { draw_overlay(g); }
    void on_select_press() override { m_handles.on_select_press(); }
    void on_select_release() override { m_handles.on_select_release(); }
    void on_context_press() override { m_handles.on_context_press(); }
    void on_context_release() override { m_handles.on_context_release(); }
    void on_field_click() override { mode_action(); }
    void refresh_selection() override { refresh(); }
    void set_mode(int32_t mode) override;
    void undo() override;
    void redo() override;
    void copy_params() override;
    void paste_params() override;
    void delete_selected() override { delete_place(); }
    uint32_t plane_threshold() const override { return m_state.m_current_plane; }
    void set_plane_threshold(uint32_t plane) override { m_state.m_current_plane = plane; }
    void begin_editing() override { enter(); }
    void end_editing() override { leave(); }
    void give_places_to_layout() override;

    // The panel.
    void dock_left() { m_panel.dock_left(); }
    void dock_right() { m_panel.dock_right(); }
    void show_controls() { m_panel.show_controls(); }
    void hide_controls() { m_panel.hide_controls(); }
    void select_place(PlaceIt place) { m_panel.select_place(place); }
    void refresh() { m_panel.refresh(); }
    void fill_groups_list() { m_panel.fill_groups_list(); }
    void fill_group_list() { m_panel.fill_group_list(); }
    void fill_shadows_list() { m_panel.fill_shadows_list(); }

    // Life cycle, levels and saving.
    void enter();
    void leave();
    void add_place_renderers() { m_state.add_place_renderers(); }
    void drop_place_renderers() { m_state.drop_place_renderers(); }
    void fill_levels_list();
    void choose_level(int item);
    // False when the file could not be written; the designer is told and keeps editing.
    bool save() { return m_saver.save(); }
    void reread_objs();

    // Modes, picking and handles.
    void mode_action() { m_picker.pick(); }
    PlaceIt nearest_place(uint32_t plane) { return m_picker.nearest_place(plane); }
    PlaceIt selected_place_by_image(uint32_t plane) { return m_picker.selected_place_by_image(plane); }
    void create_place(const math::Point2<float>& local) { m_picker.create_place(local); }
    void delete_place();
    void raise_place() { m_layers.raise_place(); }
    void lower_place() { m_layers.lower_place(); }
    void plane_inc() { m_state.plane_inc(); }
    void plane_dec() { m_state.plane_dec(); }

    // Overlay.
    void draw_overlay(Engine::Graphics& g) { m_overlay.draw(g); }

    // What tests and the field's table reach.
    int32_t mode() const { return m_state.m_mode; }
    PlacesWithUndo& document() { return m_state.m_document; }
    PlaceIt selected() const { return m_state.m_selected; }
    bool has_selection() const { return m_state.has_selection(); }
    const MoveablePoint* held_handle() const { return m_handles.held(); }
    tovak::ui::Control& panel() { return m_panel.control(); }
    SlidebarWithEdit& row(const std::string& suffix);
    tovak::ui::EditBox& edit(const std::string& suffix);
    tovak::ui::ImageCheckButton& check(const std::string& suffix);
    tovak::ui::ListBox& list(const std::string& suffix);
    tovak::ui::ImageTextPushButton& button(const std::string& suffix);
    const std::vector<gui::LevelInfo>& level_entries() const { return m_level_entries; }
    // The process-wide parameter clipboard (empty until a copy).
    static const std::shared_ptr<logic::ObjDrawingParams>& clipboard();

private:
    void step_history(bool back);

    EditorState m_state;
    EditorPanel m_panel;
    PlaceHandles m_handles;
    PlacePicker m_picker;
    PlaceLayers m_layers;
    EditorOverlay m_overlay;
    PlacementSaver m_saver;
    std::vector<gui::LevelInfo> m_level_entries;
};

} // namespace tovak::brakken::editor
