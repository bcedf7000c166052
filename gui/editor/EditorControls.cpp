/*
 * Creates the editor panel's widgets and treats them as one group. Each control is stored by kind
 * in a map under its path suffix, and the same suffix added to the panel's path names the widget's
 * settings. Visibility, focus and counting then walk these maps, so a control added in the
 * constructor is covered by them without further code, while a new kind needs its own map and its
 * own loop in each.
 */
#include "gui/editor/EditorControls.h"

#include "engine/widgets/WidgetManager.h"
#include "library/ui/gui/ControlImpl.h"

namespace tovak::brakken::editor {

EditorControls::EditorControls(tovak::ui::Control& panel, const std::string& path)
{
    Engine::WidgetContainer& widgets = panel.widget();
    // The helpers differ in the parent they pass: edits, lists and rows go into the engine's
    // widget container, buttons and check boxes onto the panel control. Reusing a suffix within
    // one kind would replace and destroy the earlier control.
    auto edit = [&](const char* s) { m_edits[s] = std::make_unique<tovak::ui::EditBox>(widgets, path + s); };
    auto button
        = [&](const char* s) { m_buttons[s] = std::make_unique<tovak::ui::ImageTextPushButton>(panel, path + s); };
    auto list = [&](const char* s) { m_lists[s] = std::make_unique<tovak::ui::ListBox>(widgets, path + s); };
    auto check = [&](const char* s) { m_checks[s] = std::make_unique<tovak::ui::ImageCheckButton>(panel, path + s); };
    auto row = [&](const char* s) { m_rows[s] = std::make_unique<SlidebarWithEdit>(widgets, path + s); };
    edit("/coord_x");
    edit("/coord_y");
    button("/obj_up");
    button("/obj_down");
    edit("/level");
    list("/keys-list");
    edit("/key-curr");
    edit("/parent-id");
    check("/visible");
    for (const char* s : {"/add-key", "/del-key", "/delete", "/save", "/plane_inc", "/plane_dec", "/reread-objs"})
        button(s);
    list("/groups-list");
    list("/group-list");
    for (const char* s : {"/brightness", "/contrast", "/saturation", "/colors_shift", "/alpha", "/angle", "/scale"})
        row(s);
    list("/shadows");
    for (const char* s : {"/shadow_alpha", "/shadow_angle", "/shadow_scale"})
        row(s);
    list("/levels");
    for (const char* s : {"/colouring", "/obj_light_on", "/reflection_hor", "/reflection_ver"})
        check(s);
    row("/brush_size");
    edit("/lighting_image");
}

void EditorControls::set_visible(bool visible)
{
    for (auto& [suffix, control] : m_edits)
        control->SetVisible(visible);
    for (auto& [suffix, control] : m_buttons)
        control->set_visible(visible);
    for (auto& [suffix, control] : m_lists)
        control->SetVisible(visible);
    for (auto& [suffix, control] : m_checks)
        control->set_visible(visible);
    for (auto& [suffix, control] : m_rows)
        control->set_visible(visible);
}

// Tells whether the focus is in a text field, by comparing widget addresses. Focus on a list, a
// button or a check box gives false, as does no focus at all.
bool EditorControls::holds_focus(Engine::WidgetManager* widgets) const
{
    const Engine::Widget* focus = widgets->mFocusWidget;
    if (focus == nullptr)
        return false;
    for (const auto& [suffix, control] : m_edits)
        if (focus == control.get())
            return true;
    // A row is not itself the focused widget; its inner edit box is, so that one is compared.
    for (const auto& [suffix, control] : m_rows)
        if (focus == &control->edit())
            return true;
    return false;
}

size_t EditorControls::count() const
{
    // A row counts as one control although it has an edit box inside: 6 edits, 9 buttons, 5 lists,
    // 5 checks and 11 rows make 36.
    return m_edits.size() + m_buttons.size() + m_lists.size() + m_checks.size() + m_rows.size();
}

} // namespace tovak::brakken::editor
