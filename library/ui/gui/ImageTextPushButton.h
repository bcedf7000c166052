#pragma once
// A button drawing a caption over per-state images, with per-state fonts and colours, taken
// from a shared style ("menu/buttons/" + the path's "type") or from its own path. A button sized
// (0, 0) takes the size of its current state's picture and keeps its centre across states.
#include "library/ui/gui/BasicButton.h"

namespace Engine {
class Image;
}

namespace tovak::ui {

class ImageTextPushButton : public BasicButton {
public:
    ImageTextPushButton(Control& parent, const std::string& skin_path);
    ~ImageTextPushButton() override;

    bool is_editable() override;
    void on_draw(Engine::Graphics& g) override;
    void adjust_position(Point& point) override;
    void adjust_dimensions(Size& size) override;
    void on_selected() override;
    void on_deselected() override;
    void on_activated() override;
    void on_deactivated() override;

    void set_text(const std::wstring& caption);
    const std::wstring& text() const;
    // 0 normal, 1 active, 2 selected.
    int current_state() const;
    // The picture it draws now (the disabled one while disabled); null without one.
    Engine::Image* image() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace tovak::ui
