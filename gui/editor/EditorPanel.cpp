// The editor's panel: its 36 controls with their actions, and how it shows the selected place.
#include "gui/editor/EditorPanel.h"

#include "Core/GameSettingsConfig.h"
#include "gui/editor/EditorControls.h"
#include "gui/editor/HueStrip.h"
#include "gui/editor/LevelEditor.h"
#include "gui/field/FieldHost.h"
#include "gui/field/GameDesktop.h"
#include "gui/render/PictureFit.h"
#include "library/ui/ConfigValue.h"
#include "library/ui/gui/ScreenSystem.h"
#include "logic/Game.h"
#include "logic/ObjData.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <set>
#include <span>

namespace tovak::brakken::editor {

namespace {

// The list entry that stands for no object or no shadow. choose_group_item() and choose_shadow()
// turn it back into an empty name, so this text is never stored in a place.
const std::wstring kEmptyItem = L"<empty>";

// The level's names are CP1251 bytes and the controls hold wide text. Names pass through this pair
// in both directions, so that what is read back from a list matches the stored name.
std::wstring wide(const std::string& text) { return platform::Cp1251ToWide(text); }
std::string narrow(const std::wstring& text) { return platform::WideToCp1251(text); }

// The item equal to the text, or -1.
int find_item(const tovak::ui::ListBox& list, const std::wstring& text)
{
    // The comparison is exact and the first match wins. The -1 for no match can go straight to
    // SetSelection(), which select_place() also calls with -1 to clear a list.
    for (int i = 0; i < list.line_count(); ++i)
        if (list.item_text(i) == text)
            return i;
    return -1;
}

} // namespace

// The panel control is made first because the controls are built on it. The controls and the panel
// are hidden separately, so showing the panel through dock_left() or dock_right() does not call
// show_controls().
EditorPanel::EditorPanel(EditorState& state, LevelEditor& editor) : m_state(state), m_editor(editor)
{
    m_panel = std::make_unique<tovak::ui::Control>(state.m_desktop, kSkinPath);
    build_controls();
    hide_controls();
    m_panel->hide();
}

EditorPanel::~EditorPanel()
{
    // The controls are the panel's children: they go first.
    m_controls.reset();
    m_panel.reset();
}

// Connects the handlers first and sets the starting values after, so the last line's toggle
// reaches on_check(). The handlers capture this, so they are usable only as long as the panel
// object lives.
void EditorPanel::build_controls()
{
    m_controls = std::make_unique<EditorControls>(*m_panel, kSkinPath);
    EditorControls& c = *m_controls;
    for (const char* suffix : {"/coord_x", "/coord_y"})
        c.edit(suffix).set_on_char([this] {
            // The snapshot is taken before the new text is applied, so it holds the point as it
            // was. The other handlers that record keep the same order.
            m_state.m_document.save_state();
            apply_coordinates();
        });
    c.edit("/lighting_image").set_on_char([this] {
        m_state.m_document.save_state();
        if (logic::Presentation* shown = m_state.selected_presentation())
            shown->set_file_name(narrow(m_controls->edit("/lighting_image").text()));
    });
    c.button("/obj_up").set_callback([this] { m_editor.raise_place(); });
    c.button("/obj_down").set_callback([this] { m_editor.lower_place(); });
    c.button("/add-key").set_callback([this] { add_key(); });
    c.button("/del-key").set_callback([this] { del_key(); });
    c.button("/delete").set_callback([this] { m_editor.delete_place(); });
    c.button("/save").set_callback([this] { m_editor.save(); });
    c.button("/plane_inc").set_callback([this] { m_state.plane_inc(); });
    c.button("/plane_dec").set_callback([this] { m_state.plane_dec(); });
    c.button("/reread-objs").set_callback([this] { m_editor.reread_objs(); });
    // The clicked index is ignored because fill_group_list() reads the selection from the groups
    // list itself, which lets select_place() call it too.
    c.list("/groups-list").set_on_click([this](int) { fill_group_list(); });
    c.list("/group-list").set_on_click([this](int item) { choose_group_item(item); });
    c.list("/shadows").set_on_click([this](int item) { choose_shadow(item); });
    c.list("/levels").set_on_click([this](int item) { m_editor.choose_level(item); });
    for (const gui::SliderEditPair::RowRange& range :
        std::span(gui::SliderEditPair::kRowRanges, gui::SliderEditPair::kRowCount)) {
        // A string of its own, copied into the handler, which outlives this loop.
        const std::string suffix = range.suffix;
        SlidebarWithEdit& r = c.row(suffix);
        r.set_range(range.min, range.max);
        // The brush size belongs to no place: draw_brush() and paint_mask() read it from the row
        // when they need it, so there is nothing to write on a change.
        if (suffix != "/brush_size")
            r.set_callback([this, suffix] { on_row_changed(suffix); });
    }
    for (const char* suffix : {"/visible", "/colouring", "/obj_light_on", "/reflection_hor", "/reflection_ver"}) {
        const std::string name = suffix;
        c.check(name).set_on_toggle([this, name](bool checked) { on_check(name, checked); });
    }
    // Apart from the brush size, these are the values select_place() shows when no place is
    // selected, so the two lists should be changed together. The scales rest at 1, the other rows
    // at 0.
    c.row("/scale").set_value(1.0f);
    c.row("/shadow_scale").set_value(1.0f);
    c.row("/brush_size").set_value(5.0f);
    for (const char* suffix : {"/brightness", "/contrast", "/saturation", "/colors_shift", "/alpha", "/angle",
             "/shadow_alpha", "/shadow_angle"})
        c.row(suffix).set_value(0.0f);
    // The history of a new editor begins with the first snapshot of its still empty list.
    c.check("/visible").set_checked(true);
}

bool EditorPanel::is_visible() const { return m_panel->is_visible(); }

void EditorPanel::hide() { m_panel->hide(); }

// Does not ask whether the panel is showing; holds() does, and is the one to use for pointer tests
// on the field.
bool EditorPanel::contains(int x, int y) const { return m_panel->contains({x, y}); }

bool EditorPanel::holds(const math::Point2<int>& point) const
{
    return m_panel->is_visible() && m_panel->contains(point);
}

// Without a widget manager nothing can have the focus, so the answer is false.
bool EditorPanel::is_editing_text() const
{
    Engine::WidgetManager* widgets = m_state.m_desktop.host().screens().widget_manager();
    return widgets && m_controls->holds_focus(widgets);
}

void EditorPanel::show_controls() { m_controls->set_visible(true); }

void EditorPanel::hide_controls() { m_controls->set_visible(false); }

void EditorPanel::dock_left()
{
    m_panel->set_visible(true);
    m_panel->set_position({0, 0});
}

// Sets the panel against the right edge by its own width: a screen 1024 wide and a panel 200 wide
// give x = 824.
void EditorPanel::dock_right()
{
    m_panel->set_visible(true);
    const int width = core::screen_width.value();
    m_panel->set_position({width - m_panel->dimensions().width, 0});
}

void EditorPanel::select_place(EditorState::PlaceIt place)
{
    // The selection moves before any control is filled. Setting a check box runs on_check(), which
    // writes to the selected place, so with the old selection still in force the new place's
    // values would land in the old one.
    m_state.m_selected = place;
    EditorControls& c = *m_controls;
    // Keeps on_check() from recording a snapshot for each box set below. Both ways out of the
    // method have to clear it, or later clicks by the user would go unrecorded.
    m_refreshing = true;
    logic::Presentation* shown = m_state.selected_presentation();
    // With nothing selected, the boxes and rows return to their resting values. The position
    // fields, the lists and the keys are not touched here; clear_position() empties the first of
    // these.
    if (!shown) {
        c.check("/visible").set_checked(true);
        for (const char* suffix : {"/obj_light_on", "/reflection_hor", "/reflection_ver", "/colouring"})
            c.check(suffix).set_checked(false);
        for (const char* suffix : {"/brightness", "/contrast", "/saturation", "/colors_shift", "/alpha", "/angle",
                 "/shadow_alpha", "/shadow_angle"})
            c.row(suffix).set_value(0.0f);
        c.row("/scale").set_value(1.0f);
        c.row("/shadow_scale").set_value(1.0f);
        c.edit("/lighting_image").set_text(L"");
        m_refreshing = false;
        return;
    }
    const logic::Place& chosen = *m_state.m_selected;
    c.edit("/parent-id").set_text(wide(chosen.m_carrier_id));
    c.check("/visible").set_checked(shown->m_shown);
    c.check("/obj_light_on").set_checked(chosen.m_lit);
    c.check("/reflection_hor").set_checked(shown->m_params.m_mirror_h);
    c.check("/reflection_ver").set_checked(shown->m_params.m_mirror_v);
    // The groups follow the place's object.
    tovak::ui::ListBox& groups = c.list("/groups-list");
    tovak::ui::ListBox& group = c.list("/group-list");
    // Cleared first, so that a place whose object has no data does not keep the previous place's
    // entries highlighted.
    groups.SetSelection(-1);
    group.SetSelection(-1);
    if (const auto data = m_state.m_desktop.game().objs_data().obj_data(chosen.m_obj_name)) {
        const int item = find_item(groups, wide(data->m_group));
        if (item >= 0) {
            // The group has to be selected before fill_group_list(), which fills the second list
            // from that selection. Only then can the object be looked up there.
            groups.SetSelection(item);
            fill_group_list();
        }
        // Objects of the dynamic kind are left out of the list, so for them the search gives -1
        // and nothing is highlighted.
        group.SetSelection(find_item(group, wide(data->m_name)));
    }
    c.list("/shadows").SetSelection(find_item(c.list("/shadows"), wide(chosen.m_shadow_name)));
    c.edit("/coord_x").set_text(std::to_wstring(static_cast<int32_t>(shown->m_point.x)));
    c.edit("/coord_y").set_text(std::to_wstring(static_cast<int32_t>(shown->m_point.y)));
    c.edit("/level").set_text(std::to_wstring(shown->m_level));
    tovak::ui::ListBox& keys = c.list("/keys-list");
    // Rebuilt from the place's own keys, since del_key() removes a key by the text of its list
    // item.
    keys.clear();
    for (const std::string& key : chosen.m_keys.keys())
        keys.add_item(wide(key));
    c.edit("/key-curr").set_text(L"");
    const logic::ObjDrawingParams& params = shown->m_params;
    c.row("/brightness").set_value(params.m_brightness);
    c.row("/contrast").set_value(params.m_contrast);
    c.row("/saturation").set_value(params.m_saturation);
    c.row("/colors_shift").set_value(params.m_hue);
    c.row("/alpha").set_value(params.m_alpha);
    c.row("/angle").set_value(params.m_angle);
    c.row("/scale").set_value(params.m_scale);
    // Comes after the "/colors_shift" row on purpose: on_check() works out the place's colour from
    // that row, which must already hold this place's hue and not the previous one's.
    c.check("/colouring").set_checked(params.m_colourise);
    c.row("/shadow_alpha").set_value(shown->m_shadow_params.m_alpha);
    c.row("/shadow_angle").set_value(shown->m_shadow_params.m_angle);
    c.row("/shadow_scale").set_value(shown->m_shadow_params.m_scale);
    c.edit("/lighting_image").set_text(wide(shown->file_name()));
    m_refreshing = false;
}

// Runs the whole of select_place() on the same place, for when its values were changed from
// outside the panel. With no selection the controls stay as they are.
void EditorPanel::refresh()
{
    if (m_state.has_selection())
        select_place(m_state.m_selected);
}

void EditorPanel::clear_position()
{
    m_controls->edit("/coord_x").set_text(L"");
    m_controls->edit("/coord_y").set_text(L"");
}

// Takes both coordinates from the fields, whichever one was typed in.
void EditorPanel::apply_coordinates()
{
    logic::Presentation* shown = m_state.selected_presentation();
    if (!shown)
        return;
    float x = 0.0f, y = 0.0f;
    // Text that read_float() refuses counts as 0, so an unreadable x beside a y of 12 puts the
    // place at (0, 12).
    if (!read_float(m_controls->edit("/coord_x").text(), x))
        x = 0.0f;
    if (!read_float(m_controls->edit("/coord_y").text(), y))
        y = 0.0f;
    shown->m_point = {x, y};
}

// Writes one row's value into the selected place, without recording a snapshot. The suffix chooses
// the field, and the shadow rows go to a separate set of parameters from the picture's own.
void EditorPanel::on_row_changed(const std::string& suffix)
{
    logic::Presentation* shown = m_state.selected_presentation();
    if (!shown)
        return;
    SlidebarWithEdit& r = m_controls->row(suffix);
    const float v = r.value();
    logic::ObjDrawingParams& params = shown->m_params;
    logic::ObjDrawingParams& shadow = shown->m_shadow_params;
    if (suffix == "/brightness")
        params.m_brightness = v;
    else if (suffix == "/contrast")
        params.m_contrast = v;
    else if (suffix == "/saturation")
        params.m_saturation = v;
    else if (suffix == "/colors_shift") {
        // The hue and the colour made from it are stored together so that they cannot drift apart.
        params.m_hue = v;
        params.m_colour = hue_colour(v);
    } else if (suffix == "/alpha")
        params.m_alpha = v;
    else if (suffix == "/angle") {
        // Angles and scales go through setters, and the row is then set to the value the setter
        // kept, so the panel shows what the place really holds.
        params.set_angle(v);
        r.set_value(params.m_angle);
    } else if (suffix == "/scale") {
        params.set_scale(v);
        r.set_value(params.m_scale);
    } else if (suffix == "/shadow_alpha")
        shadow.m_alpha = v;
    else if (suffix == "/shadow_angle") {
        shadow.set_angle(v);
        r.set_value(shadow.m_angle);
    } else if (suffix == "/shadow_scale") {
        shadow.set_scale(v);
        r.set_value(shadow.m_scale);
    }
}

void EditorPanel::on_check(const std::string& suffix, bool checked)
{
    // Toggling "/colouring" is not recorded; the other boxes are, unless a refresh is setting
    // them. The snapshot comes before the selection check, and build_controls() relies on that:
    // its first toggle happens with no place selected and still has to record.
    const bool recorded = suffix != "/colouring";
    // The refresh only shows what the place holds: it records nothing.
    if (recorded && !m_refreshing)
        m_state.m_document.save_state();
    logic::Presentation* shown = m_state.selected_presentation();
    if (!shown)
        return;
    // The light flag belongs to the place itself, the others to the presentation now shown for it.
    if (suffix == "/visible")
        shown->m_shown = checked;
    else if (suffix == "/obj_light_on")
        m_state.m_selected->m_lit = checked;
    else if (suffix == "/reflection_hor")
        shown->m_params.m_mirror_h = checked;
    else if (suffix == "/reflection_ver")
        shown->m_params.m_mirror_v = checked;
    else if (suffix == "/colouring") {
        shown->m_params.m_colourise = checked;
        // The colour is worked out again from the row, so it is up to date when colouring is
        // switched on.
        shown->m_params.m_colour = hue_colour(m_controls->row("/colors_shift").value());
    }
}

// The snapshot is taken before any check, so a press that adds nothing is recorded too.
void EditorPanel::add_key()
{
    m_state.m_document.save_state();
    if (!m_state.has_selection())
        return;
    const std::wstring text = m_controls->edit("/key-curr").text();
    // Empty text and a key the place already has are ignored, which keeps the list free of
    // repeated entries.
    if (text.empty() || m_state.m_selected->m_keys.contains(narrow(text)))
        return;
    m_state.m_selected->m_keys.add(narrow(text));
    m_controls->list("/keys-list").add_item(text);
}

void EditorPanel::del_key()
{
    m_state.m_document.save_state();
    tovak::ui::ListBox& keys = m_controls->list("/keys-list");
    const int item = keys.selected_index();
    if (!m_state.has_selection() || item < 0 || item >= keys.line_count())
        return;
    // The key is removed by the item's text, so this must come before the item itself is taken off
    // the list.
    m_state.m_selected->m_keys.remove(narrow(keys.item_text(item)));
    keys.remove_item(item);
}

void EditorPanel::fill_groups_list()
{
    tovak::ui::ListBox& groups = m_controls->list("/groups-list");
    groups.clear();
    // Sorting puts equal names side by side, which std::unique needs: b, a, b becomes a, b, b and
    // then a, b.
    std::vector<std::string> names = m_state.m_desktop.game().objs_data().group_names();
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& name : names)
        groups.add_item(wide(name));
}

// The empty entry is added before the selection is checked, so with no group chosen the list still
// offers it and nothing else.
void EditorPanel::fill_group_list()
{
    tovak::ui::ListBox& groups = m_controls->list("/groups-list");
    tovak::ui::ListBox& group = m_controls->list("/group-list");
    group.clear();
    group.add_item(kEmptyItem);
    const int chosen = groups.selected_index();
    if (chosen < 0 || chosen >= groups.line_count())
        return;
    std::vector<boost::shared_ptr<logic::ObjData>> members
        = m_state.m_desktop.game().objs_data().objs_of_group(narrow(groups.item_text(chosen)));
    std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a->m_name < b->m_name; });
    // Objects of the dynamic kind are not offered, so they cannot be chosen for a place here.
    for (const auto& data : members)
        if (data->m_kind != logic::ObjData::dynamic_kind)
            group.add_item(wide(data->m_name));
}

// The names keep the order the object data gives them, after the empty entry.
void EditorPanel::fill_shadows_list()
{
    tovak::ui::ListBox& shadows = m_controls->list("/shadows");
    shadows.clear();
    shadows.add_item(kEmptyItem);
    for (const std::string& name : m_state.m_desktop.game().objs_data().shadow_names())
        shadows.add_item(wide(name));
}

// Gives the selected place another object. The snapshot comes first, so it is recorded even when
// the item is out of range or no place is selected.
void EditorPanel::choose_group_item(int item)
{
    m_state.m_document.save_state();
    tovak::ui::ListBox& group = m_controls->list("/group-list");
    if (item < 0 || item >= group.line_count())
        return;
    const std::wstring text = group.item_text(item);
    const std::string name = text == kEmptyItem ? std::string() : narrow(text);
    logic::Presentation* shown = m_state.selected_presentation();
    if (!shown)
        return;
    // The drawing parameters are fitted to the new object's picture only if the object has data;
    // otherwise they stay as they were, and the name is still changed.
    if (const auto data = m_state.m_desktop.game().objs_data().obj_data(name))
        gui::fit_to_picture(m_state.m_desktop, logic::obj_data_presentation_name(*data), shown->m_params);
    m_state.m_selected->m_obj_name = name;
}

void EditorPanel::choose_shadow(int item)
{
    m_state.m_document.save_state();
    tovak::ui::ListBox& shadows = m_controls->list("/shadows");
    // The index is checked against the list before its text is read, and the selection before the
    // place is written to.
    if (!m_state.has_selection() || item < 0 || item >= shadows.line_count())
        return;
    const std::wstring text = shadows.item_text(item);
    m_state.m_selected->m_shadow_name = text == kEmptyItem ? std::string() : narrow(text);
}

} // namespace tovak::brakken::editor
