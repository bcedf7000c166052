#pragma once
// What every button shares: hover and press tracking from the interface events, an optional
// pixel mask for hit tests, the action run by a click (a press and a release inside) and the
// state sounds ("%state%" in the sound path becomes "selected", "deselected", "activated" or
// "deactivated").
#include "library/ui/gui/Control.h"

#include <boost/function.hpp>
#include <memory>
#include <string>

namespace tovak::ui {

class BasicButton : public Control {
public:
    BasicButton(Control& parent, const std::string& skin_path);
    ~BasicButton() override;

    // Every mouse event is accepted, no keyboard event.
    EventResult accept_event(events::Event& event) override;
    EventResult on_event(events::Event& event) override;

    virtual void on_selected();
    virtual void on_deselected();
    virtual void on_activated();
    virtual void on_deactivated();

    void set_callback(const boost::function<void()>& action);
    void set_sound_path(const std::string& path);
    const std::string& sound_path() const;
    bool is_activated() const;
    bool is_selected() const;
    // Inside the control and, with a mask, on a mask pixel whose alpha is not 0; a point beyond
    // the mask's width or height is a miss.
    bool hit_test(const Point& screen_point) const;
    void play_state_sound(const std::string& state);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace tovak::ui
