#pragma once
// The player screens: the list of players, from which one is chosen, added or removed, and the
// entry of a new player's name.
#include "gui/screens/BasicScreen.h"
#include "library/ui/gui/TextSpot.h"

#include <boost/function.hpp>
#include <memory>
#include <string>

namespace tovak::ui {
class EditBox;
class ImageTextPushButton;
class ListBox;
} // namespace tovak::ui

namespace tovak::brakken::core {
class Session;
}

namespace tovak::brakken::gui {

// The answer of a new-player screen: the screen is popped, and a name makes a player of that name
// (unless one exists) current. False for an empty name (nothing made).
bool take_new_player_name(BasicScreen& screen, core::Session& session, const std::string& name);

class NewPlayerScreen : public BasicModalScreen {
public:
    using NameCallback = boost::function<void(const std::string& name)>;

    // Without cancel, the cancel button is hidden, the OK button centred and Escape ignored.
    NewPlayerScreen(ScreenSystem& system, bool cancel_allowed);
    ~NewPlayerScreen() override;

    // Told the typed name, or "" for cancel.
    void set_on_name(const NameCallback& callback) { m_on_name = callback; }
    // After each typed character: OK is enabled exactly for a name no player has yet.
    void validate_name();

    tovak::ui::EditBox& edit_box() const { return *m_edit; }
    const tovak::ui::ImageTextPushButton& ok_button() const { return *m_ok; }
    const tovak::ui::ImageTextPushButton& cancel_button() const { return *m_cancel; }
    const tovak::ui::TextSpot& text() const { return m_text; }

    void on_activated() override;
    // Answers the typed name, only while OK is enabled.
    void on_enter_key() override;
    void on_escape_key() override;
    void on_screen_control_draw(Engine::Graphics& g) override;
    tovak::ui::PushScreenEffect* create_push_effect() override;

private:
    std::unique_ptr<tovak::ui::EditBox> m_edit;
    std::unique_ptr<tovak::ui::ImageTextPushButton> m_ok;
    std::unique_ptr<tovak::ui::ImageTextPushButton> m_cancel;
    tovak::ui::TextSpot m_text;
    NameCallback m_on_name;
    bool m_cancel_allowed;
};

class SelectPlayerScreen : public BasicModalScreen {
public:
    explicit SelectPlayerScreen(ScreenSystem& system);
    ~SelectPlayerScreen() override;

    // Pops the screen and makes the player of that line current; nothing for -1.
    void choose_player(int index);
    void on_new_player();
    void on_new_player_name(const std::string& name);
    void on_remove_player();
    void on_remove_confirmed();

    const tovak::ui::ListBox& list_box() const { return *m_list; }
    tovak::ui::ListBox& list_box() { return *m_list; }
    const tovak::ui::ImageTextPushButton& ok_button() const { return *m_ok; }
    const tovak::ui::ImageTextPushButton& remove_button() const { return *m_remove; }

    // Fills the list with the players and selects the remembered one, else the first.
    void on_activated() override;
    void on_calculate() override;
    void on_enter_key() override;
    void on_escape_key() override;
    tovak::ui::PushScreenEffect* create_push_effect() override;

private:
    std::unique_ptr<tovak::ui::ImageTextPushButton> m_ok;
    std::unique_ptr<tovak::ui::ImageTextPushButton> m_new;
    std::unique_ptr<tovak::ui::ImageTextPushButton> m_remove;
    std::unique_ptr<tovak::ui::ListBox> m_list;
};

} // namespace tovak::brakken::gui
