#pragma once
// A button drawing one image per state from its own path; disabled without a disabled image, it
// keeps showing its current one.
#include "library/ui/gui/BasicButton.h"

namespace Engine {
class Image;
} // namespace Engine

namespace tovak::ui {

class ImagePushButton : public BasicButton {
public:
    ImagePushButton(Control& parent, const std::string& skin_path);
    ~ImagePushButton() override;

    bool is_editable() override;
    void on_draw(Engine::Graphics& g) override;
    void on_selected() override;
    void on_deselected() override;
    void on_activated() override;
    void on_deactivated() override;

    Engine::Image* current_image() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace tovak::ui
