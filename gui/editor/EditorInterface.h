#pragma once
// The in-game level editor: a panel of controls over the game field, shown while the field shows
// a level's own places (marking mode 1) instead of a random filling. The designer picks, creates,
// drags, reshapes, re-layers and deletes places, paints masks, steps through whole snapshots,
// switches levels and saves the placement file. The field owns it (with "debug/@cheating" on)
// and drives it through the field's editor seam; it reaches the field only through GameDesktop.
#include "gui/editor/MoveablePoint.h"
#include "gui/editor/PlacesWithUndo.h"
#include "gui/editor/SlidebarWithEdit.h"
#include "gui/field/EditorInterface.h"
#include "gui/field/LevelInfo.h"
#include "library/ui/gui/Control.h"

#include <array>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tovak::ui {
class EditBox;
class ImageCheckButton;
class ImageTextPushButton;
class ListBox;
} // namespace tovak::ui

namespace tovak::brakken::core {
class MaskData;
}

namespace tovak::brakken::logic {
class ObjDrawingParams;
class ObjsDataManager;
class Presentation;
} // namespace tovak::brakken::logic

namespace tovak::brakken::gui {
class GameDesktop;
class PlaceRenderer;
} // namespace tovak::brakken::gui

namespace tovak::brakken::editor {

// One element of the mask brush: offset from the pointer and alpha 0 to 255.
struct BrushElement {
    int32_t dx, dy, alpha;
    friend bool operator==(const BrushElement&, const BrushElement&) = default;
};
// A disc of the diameter with a soft rim four pixels wide; every element kept, alpha 0 included.
std::vector<BrushElement> build_brush(float size);
// Where a stroke from `from` to `to` stamps the brush: one centre per pixel step along the line,
// both ends included (a pointer that has not moved stamps once).
std::vector<math::Point2<int>> stroke_centres(math::Point2<int> from, math::Point2<int> to);
// One stroke of the brush over a mask, a stamp per pixel step from `from` to `to` (field points;
// `local_offset` is taken off them to reach the mask's plane): raising the coverage to each
// element's alpha, or lowering it to 255 minus the alpha.
void paint_stroke(core::MaskData& mask, const logic::ObjsDataManager& objects, const std::vector<BrushElement>& brush,
    math::Point2<int> from, math::Point2<int> to, math::Vector2<float> local_offset, bool raise);
// The colouring colour (red, green, blue) of a hue shift.
std::array<int32_t, 3> hue_colour(float shift);
// One line of a hue strip: 5 pixels tall at column x, in the colour (red, green, blue).
struct HueLine {
    int x;
    std::array<int32_t, 3> colour;
    friend bool operator==(const HueLine&, const HueLine&) = default;
};
// The lines of a strip `width` wide starting at column x: the hue circle once across the width,
// turned by half a width per unit of shift. None for a width of 0 or above 1530.
std::vector<HueLine> hue_strip(int x, int width, float shift);

class EditorInterface : public gui::EditorInterface {
public:
    using Places = PlacesWithUndo::Places;
    using PlaceIt = Places::iterator;

    static constexpr const char* kSkinPath = "menu/editor-interface";
    enum Mode : int32_t { mode_default = 0, mode_texture_corners, mode_mask_edit, mode_mask_source, mode_select };

    explicit EditorInterface(gui::GameDesktop& desktop);
    ~EditorInterface() override;

    // The field's seam.
    bool is_visible() const override;
    void show_at_left() override { dock_left(); }
    void show_at_right() override { dock_right(); }
    void hide() override;
    bool contains(int x, int y) const override;
    bool is_editing_text() const override;
    void draw(Engine::Graphics& g) override { draw_overlay(g); }
    void on_select_press() override;
    void on_select_release() override;
    void on_context_press() override;
    void on_context_release() override;
    void on_field_click() override { mode_action(); }
    void refresh_selection() override { refresh(); }
    void set_mode(int32_t mode) override;
    void undo() override;
    void redo() override;
    void copy_params() override;
    void paste_params() override;
    void delete_selected() override { delete_place(); }
    uint32_t plane_threshold() const override { return m_current_plane; }
    void set_plane_threshold(uint32_t plane) override { m_current_plane = plane; }
    void begin_editing() override { enter(); }
    void end_editing() override { leave(); }
    void give_places_to_layout() override;

    // The panel.
    void dock_left();
    void dock_right();
    void show_controls();
    void hide_controls();
    void select_place(PlaceIt place);
    void refresh();
    void fill_groups_list();
    void fill_group_list();
    void fill_shadows_list();

    // Life cycle, levels and saving.
    void enter();
    void leave();
    void add_place_renderers();
    void drop_place_renderers();
    void fill_levels_list();
    void choose_level(int item);
    // False when the file could not be written; the designer is told and keeps editing.
    bool save();
    void reread_objs();

    // Modes, picking and handles.
    void mode_action();
    PlaceIt nearest_place(uint32_t plane);
    PlaceIt selected_place_by_image(uint32_t plane);
    void create_place(const math::Point2<float>& local);
    void delete_place();
    void raise_place();
    void lower_place();
    void plane_inc();
    void plane_dec();

    // Overlay.
    void draw_overlay(Engine::Graphics& g);

    // What tests and the field's table reach.
    int32_t mode() const { return m_mode; }
    PlacesWithUndo& document() { return m_document; }
    PlaceIt selected() const { return m_selected; }
    bool has_selection() const { return m_selected != m_document.places().end(); }
    const MoveablePoint* held_handle() const { return m_held.get(); }
    tovak::ui::Control& panel() { return *m_panel; }
    SlidebarWithEdit& row(const std::string& suffix);
    tovak::ui::EditBox& edit(const std::string& suffix);
    tovak::ui::ImageCheckButton& check(const std::string& suffix);
    tovak::ui::ListBox& list(const std::string& suffix);
    tovak::ui::ImageTextPushButton& button(const std::string& suffix);
    const std::vector<gui::LevelInfo>& level_entries() const { return m_level_entries; }
    // The process-wide parameter clipboard (empty until a copy).
    static const std::shared_ptr<logic::ObjDrawingParams>& clipboard();

    struct Controls;

private:
    void build_controls();
    logic::Presentation* current(PlaceIt place);
    logic::Presentation* selected_presentation() { return has_selection() ? current(m_selected) : nullptr; }
    bool on_current_plane(PlaceIt place);
    math::Point2<float> field_point(const logic::Presentation& presentation) const;
    math::Point2<float> anchor_offset(const logic::Place& place, const logic::ObjDrawingParams& params);
    bool pointer_local(uint32_t plane, math::Point2<float>& local) const;
    float place_radius() const;
    void drop_handle() { m_held.reset(); }
    void step_history(bool back);
    void detach_renderer(const logic::Place* place);
    void apply_coordinates();
    void on_row_changed(const std::string& suffix);
    void on_check(const std::string& suffix, bool checked);
    void choose_group_item(int item);
    void choose_shadow(int item);
    void add_key();
    void del_key();
    void shift_levels(bool up);
    void choose_mask_source();
    void paint_mask(const math::Point2<int>& pointer);
    void draw_markers(Engine::Graphics& g);
    void draw_corner_handles(Engine::Graphics& g);
    void draw_brush(Engine::Graphics& g, const math::Point2<int>& at);
    void draw_color_strips(Engine::Graphics& g);
    void draw_hue_line(Engine::Graphics& g, int x, int y, float shift);
    void draw_planes_info(Engine::Graphics& g);
    void draw_mode_info(Engine::Graphics& g);
    void draw_mask_source(Engine::Graphics& g);
    bool panel_holds(const math::Point2<int>& point) const;

    gui::GameDesktop& m_desktop;
    uint32_t m_current_plane = 0;
    PlacesWithUndo m_document;
    PlaceIt m_selected;
    std::unique_ptr<tovak::ui::Control> m_panel;
    std::unique_ptr<Controls> m_controls;
    std::map<const logic::Place*, boost::weak_ptr<gui::PlaceRenderer>> m_renderers;
    bool m_shadow_drag = false;
    math::Vector2<float> m_shadow_offset;
    math::Point2<float> m_shadow_pointer;
    std::vector<gui::LevelInfo> m_level_entries;
    std::unique_ptr<MoveablePoint> m_held;
    int32_t m_mode = mode_default;
    bool m_select_pressed = false;
    bool m_context_pressed = false;
    math::Point2<int> m_previous_pointer;
    // While the panel shows a place's values its check boxes are set without recording snapshots.
    bool m_refreshing = false;
};

} // namespace tovak::brakken::editor
