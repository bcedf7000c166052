#pragma once
// The game field's input: which events the field takes, and what it does with them. Clicks hit
// the ghosts first and then go to the logic; keys scroll, open the menu or the pause, and drive
// the level editor and the developers' keys when the settings allow them.
#include "gui/field/GameDesktop.h"

namespace tovak::brakken::gui {

class FieldInput {
public:
    FieldInput(GameDesktop& field, GameDesktop::Impl_& impl);

    // Whether the field takes the event: every mouse and keyboard event.
    static tovak::ui::EventResult accept_event(tovak::ui::events::Event& event);
    tovak::ui::EventResult on_event(tovak::ui::events::Event& event);

private:
    using Impl_ = GameDesktop::Impl_;

    void on_key_press(int key, tovak::ui::EventResult& result);
    // A click on the field while the level is played: the ghosts, the session's listeners, the game.
    void on_field_click();
    // Starts or ends the marking of the level in the editor.
    void switch_editing();
    // A context click while marking: the dynamic objects under the pointer go to their next state.
    void on_editor_state_switch();

    GameDesktop* m_field;
    Impl_* m_impl;
};

} // namespace tovak::brakken::gui
