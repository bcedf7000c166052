#pragma once
// The pause: a message over the paused game that a click anywhere or the space key ends, but only
// while it is the top screen. The resume callback runs in its next frame step, after its pop has
// been queued. While it is shown on top, the application sleeps a little every pass.
#include "gui/screens/ModalScreenWithText.h"

#include <boost/function.hpp>
#include <memory>

namespace tovak::brakken::gui {

class DummyAnyKeyScreenControl;

class GamePauseScreen : public ModalScreenWithText {
public:
    using Callback = boost::function<void()>;

    explicit GamePauseScreen(ScreenSystem& system);
    ~GamePauseScreen() override;

    void set_on_resume(const Callback& callback) { m_on_resume = callback; }
    // The any-key control's action.
    void request_resume();
    bool resume_requested() const { return m_resume_requested; }

    void on_calculate() override;
    void on_deactivated() override;
    void on_push_effect_finished() override;
    tovak::ui::PushScreenEffect* create_push_effect() override;

private:
    std::unique_ptr<DummyAnyKeyScreenControl> m_any_key;
    Callback m_on_resume;
    bool m_resume_requested = false;
};

} // namespace tovak::brakken::gui
