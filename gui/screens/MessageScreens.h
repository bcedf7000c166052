#pragma once
// The two messages whose "/continue" button hands over to whoever showed them, who closes them:
// the completed level (keys do nothing) and the lost life (Enter and Escape continue too).
#include "gui/screens/ModalScreenWithText.h"

#include <boost/function.hpp>
#include <memory>

namespace tovak::ui {
class ImageTextPushButton;
}

namespace tovak::brakken::gui {

class LevelCompleteScreen : public ModalScreenWithText {
public:
    using Callback = boost::function<void()>;

    LevelCompleteScreen(ScreenSystem& system, const Callback& on_continue);
    ~LevelCompleteScreen() override;

    const tovak::ui::ImageTextPushButton& continue_button() const { return *m_continue; }

    tovak::ui::PushScreenEffect* create_push_effect() override;

private:
    std::unique_ptr<tovak::ui::ImageTextPushButton> m_continue;
    Callback m_on_continue;
};

class LoseLifeScreen : public ModalScreenWithText {
public:
    using Callback = boost::function<void()>;

    explicit LoseLifeScreen(ScreenSystem& system);
    ~LoseLifeScreen() override;

    void set_on_accept(const Callback& callback) { m_accept = callback; }

    void on_enter_key() override { accept(); }
    void on_escape_key() override { accept(); }

private:
    void accept();

    Callback m_accept;
    std::unique_ptr<tovak::ui::ImageTextPushButton> m_continue;
};

} // namespace tovak::brakken::gui
