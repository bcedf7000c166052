#pragma once
// The two-way dialogs: a question answered by "/ok" or Enter (the dialog is popped, then the
// accept callback runs) or by "/cancel" or Escape (the dialog is popped). The shuffle offer of
// the line-matching game has only "/ok"; the others come in with the wave.
#include "gui/screens/ModalScreenWithText.h"

#include <boost/function.hpp>
#include <memory>
#include <string>

namespace tovak::ui {
class ImageTextPushButton;
}

namespace tovak::brakken::gui {

class ConfirmScreen : public ModalScreenWithText {
public:
    using Callback = boost::function<void()>;

    ~ConfirmScreen() override;

    // The accept callback; an empty one is skipped.
    void set_on_accept(const Callback& callback) { m_accept = callback; }

    void on_enter_key() override;
    void on_escape_key() override;
    tovak::ui::PushScreenEffect* create_push_effect() override;

protected:
    ConfirmScreen(ScreenSystem& system, const std::string& dialog_key, bool with_cancel, bool with_wave);
    // After the pop of a declined question.
    virtual void on_declined() { }

private:
    Callback m_accept;
    std::unique_ptr<tovak::ui::ImageTextPushButton> m_ok;
    std::unique_ptr<tovak::ui::ImageTextPushButton> m_cancel;
    bool m_wave;
};

class LineMatchNeedShuffleScreen : public ConfirmScreen {
public:
    explicit LineMatchNeedShuffleScreen(ScreenSystem& system);
};

class ConfirmCloseGameScreen : public ConfirmScreen {
public:
    explicit ConfirmCloseGameScreen(ScreenSystem& system);
    // Run after the pop of a declined question; an empty one is skipped.
    void set_on_cancel(const Callback& callback) { m_cancel = callback; }

protected:
    void on_declined() override;

private:
    Callback m_cancel;
};

class ConfirmRemovePlayerScreen : public ConfirmScreen {
public:
    // The player's name is shown centred under the text.
    ConfirmRemovePlayerScreen(ScreenSystem& system, const std::string& player_name);
    void on_screen_control_draw(Engine::Graphics& g) override;

    const tovak::ui::StringSpot& name() const { return m_name; }

private:
    tovak::ui::StringSpot m_name;
};

class ConfirmRemoveResultsScreen : public ConfirmScreen {
public:
    explicit ConfirmRemoveResultsScreen(ScreenSystem& system);
};

// The shuffle offer belongs to its caller.
LineMatchNeedShuffleScreen* create_linematch_need_shuffle_screen(ScreenSystem& system);

} // namespace tovak::brakken::gui
