#pragma once
// An invisible control that turns a click anywhere on it, or the space key, into one callback;
// the controls behind it get no clicks and no keys.
#include "library/ui/gui/Control.h"

#include <boost/function.hpp>

namespace tovak::brakken::gui {

class DummyAnyKeyScreenControl : public tovak::ui::Control {
public:
    // Added as a child of the parent.
    explicit DummyAnyKeyScreenControl(tovak::ui::Control& parent);
    ~DummyAnyKeyScreenControl() override;

    void set_callback(const boost::function<void()>& callback) { m_callback = callback; }

    tovak::ui::EventResult accept_event(tovak::ui::events::Event& event) override;
    tovak::ui::EventResult on_event(tovak::ui::events::Event& event) override;

private:
    boost::function<void()> m_callback;
};

} // namespace tovak::brakken::gui
