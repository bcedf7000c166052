#include "gui/screens/DummyAnyKeyScreenControl.h"

#include "library/ui/gui/Events.h"

namespace tovak::brakken::gui {

namespace {

constexpr int kSpace = 32;

} // namespace

DummyAnyKeyScreenControl::DummyAnyKeyScreenControl(tovak::ui::Control& parent) : Control(parent, "") { }

DummyAnyKeyScreenControl::~DummyAnyKeyScreenControl() = default;

tovak::ui::EventResult DummyAnyKeyScreenControl::accept_event(tovak::ui::events::Event& event)
{
    if (dynamic_cast<tovak::ui::SelectPressEvent*>(&event) != nullptr
        || dynamic_cast<tovak::ui::KeyEvent*>(&event) != nullptr)
        return tovak::ui::EventResult::handled();
    return {};
}

tovak::ui::EventResult DummyAnyKeyScreenControl::on_event(tovak::ui::events::Event& event)
{
    const bool press = dynamic_cast<tovak::ui::SelectPressEvent*>(&event) != nullptr;
    const auto* key = dynamic_cast<tovak::ui::KeyEvent*>(&event);
    if (!press && key == nullptr)
        return {};
    // Every claimed event is taken here, so the controls behind see it handled; only a click and
    // the space key answer.
    const bool space = dynamic_cast<tovak::ui::KeyPressEvent*>(&event) != nullptr && key->key() == kSpace;
    if ((press || space) && m_callback)
        m_callback();
    return tovak::ui::EventResult::handled();
}

} // namespace tovak::brakken::gui
