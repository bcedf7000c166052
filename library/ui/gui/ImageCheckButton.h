#pragma once
// A two-state image button: each end of a press flips it (also a press that ends outside), and
// eight images show it checked or not, in the normal, active, selected or disabled look.
#include "library/ui/gui/BasicButton.h"

#include <boost/function.hpp>

namespace Engine {
class Image;
} // namespace Engine

namespace tovak::ui {

class ImageCheckButton : public BasicButton {
public:
    ImageCheckButton(Control& parent, const std::string& skin_path);
    ~ImageCheckButton() override;

    void on_draw(Engine::Graphics& g) override;
    void on_selected() override;
    void on_deselected() override;
    void on_activated() override;
    void on_deactivated() override;

    bool is_checked() const;
    // Unchanged: nothing happens; otherwise the look follows and the handler hears the new state.
    void set_checked(bool checked);
    void set_on_toggle(const boost::function<void(bool)>& handler);
    Engine::Image* current_image() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    void choose_image();
};

} // namespace tovak::ui
