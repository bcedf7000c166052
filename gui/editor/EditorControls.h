#pragma once
// The 36 controls of the editor's panel, made in the panel's order and found by their skin suffix.
#include "gui/editor/SlidebarWithEdit.h"
#include "library/ui/gui/EditBox.h"
#include "library/ui/gui/ImageCheckButton.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "library/ui/gui/ListBox.h"

#include <map>
#include <memory>
#include <string>

namespace Engine {
class WidgetManager;
}

namespace tovak::brakken::editor {

struct EditorControls {
    EditorControls(tovak::ui::Control& panel, const std::string& path);

    tovak::ui::EditBox& edit(const std::string& suffix) const { return *m_edits.at(suffix); }
    tovak::ui::ImageTextPushButton& button(const std::string& suffix) const { return *m_buttons.at(suffix); }
    tovak::ui::ListBox& list(const std::string& suffix) const { return *m_lists.at(suffix); }
    tovak::ui::ImageCheckButton& check(const std::string& suffix) const { return *m_checks.at(suffix); }
    SlidebarWithEdit& row(const std::string& suffix) const { return *m_rows.at(suffix); }

    void set_visible(bool visible);
    // Whether one of the edit boxes or lists has the keyboard focus.
    bool holds_focus(Engine::WidgetManager* widgets) const;
    size_t count() const;

    std::map<std::string, std::unique_ptr<tovak::ui::EditBox>> m_edits;
    std::map<std::string, std::unique_ptr<tovak::ui::ImageTextPushButton>> m_buttons;
    std::map<std::string, std::unique_ptr<tovak::ui::ListBox>> m_lists;
    std::map<std::string, std::unique_ptr<tovak::ui::ImageCheckButton>> m_checks;
    std::map<std::string, std::unique_ptr<SlidebarWithEdit>> m_rows;
};

} // namespace tovak::brakken::editor
