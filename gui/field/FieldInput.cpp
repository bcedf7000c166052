// The field's input: it takes every mouse and keyboard event offered to it. Clicks hit the ghosts
// first and then go to the logic; keys scroll, open the menu or the pause, and drive the level
// editor and the developers' keys when the settings allow them.
#include "gui/field/FieldInput.h"

#include "Core/ObjsSettings.h"
#include "Core/PlaySession.h"
#include "gui/field/EditorInterface.h"
#include "gui/field/FieldHost.h"
#include "gui/field/GameDesktopImpl.h"
#include "gui/render/GhostRenderer.h"
#include "library/Logger.h"
#include "library/Profiler.h"
#include "library/ui/gui/Events.h"
#include "logic/DynamicObj.h"
#include "logic/GameAction.h"
#include "logic/GameActionData.h"
#include "logic/LevelMarking.h"
#include "logic/Mission.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::gui {

namespace {

// The values are Windows virtual-key codes, where a letter has the code of its capital in ASCII.
enum Key : int {
    key_escape = 27,
    key_space = 32,
    key_left = 37,
    key_right = 39,
    key_delete = 46,
    key_c = 67,
    key_d = 68,
    key_e = 69,
    key_m = 77,
    key_p = 80,
    key_s = 83,
    key_t = 84,
    key_v = 86,
    key_x = 88,
    key_z = 90,
    key_f2 = 113,
    key_f3 = 114,
    key_f4 = 115,
    key_f5 = 116,
    key_f6 = 117,
    key_f7 = 118,
    key_plus = 187,
    key_minus = 189,
};

template <class Event>
bool is(ui::events::Event& event)
{
    return dynamic_cast<Event*>(&event) != nullptr;
}

} // namespace

// Both are kept as bare pointers and used on each event, so the field and its implementation must
// outlive this object.
FieldInput::FieldInput(GameDesktop& field, GameDesktop::Impl_& impl) : m_field(&field), m_impl(&impl) { }

ui::EventResult FieldInput::accept_event(ui::events::Event& event)
{
    // This list is wider than what on_event acts on: wheel, middle-button and character events are
    // accepted here but pass through on_event with the result left unset.
    const bool taken = is<ui::PositionEvent>(event) || is<ui::SelectPressEvent>(event)
        || is<ui::SelectReleaseEvent>(event) || is<ui::ContextPressEvent>(event) || is<ui::ContextReleaseEvent>(event)
        || is<ui::WheelEvent>(event) || is<ui::MiddlePressEvent>(event) || is<ui::MiddleReleaseEvent>(event)
        || is<ui::CharEvent>(event) || is<ui::KeyPressEvent>(event) || is<ui::KeyReleaseEvent>(event);
    return ui::EventResult(taken ? 1 : 0);
}

ui::EventResult FieldInput::on_event(ui::events::Event& event)
{
    Impl_& impl = *m_impl;
    ui::EventResult result;
    // An event that already has a handler was taken elsewhere. The field then ignores it, but the
    // editor is still told of button presses and releases, because those calls stand outside this
    // test.
    const bool free = event.handler() == nullptr;
    EditorInterface* editor = impl.editor.get();
    if (auto* press = dynamic_cast<ui::KeyPressEvent*>(&event)) {
        // Unlike the mouse branches, keys are not held back while the game is paused, so the pause
        // and menu callbacks stay within reach.
        if (free)
            on_key_press(press->key(), result);
    } else if (auto* release = dynamic_cast<ui::KeyReleaseEvent*>(&event)) {
        // The flag stays set from press to release, so holding the key keeps the scroll going. The
        // release itself leaves the result unset.
        if (free && release->key() == key_left)
            impl.scroll_left = false;
        if (free && release->key() == key_right)
            impl.scroll_right = false;
    } else if (is<ui::PositionEvent>(event)) {
        if (free && !impl.game.is_paused())
            result.set(1);
    } else if (is<ui::SelectPressEvent>(event)) {
        if (free && !impl.game.is_paused()) {
            // The field's click is dealt with before the editor hears of the press below. A free
            // press counts as taken in either mode, whether or not it hit something.
            if (impl.game.marking_mode() == logic::Game::kMarkingPlay)
                on_field_click();
            else if (editor) {
                const math::Point2<int> mouse = m_field->mouse_position_int();
                // A press on the editor's own controls must not also mark the field beneath them;
                // it reaches the editor through on_select_press alone.
                if (!editor->is_visible() || !editor->contains(mouse.x, mouse.y))
                    editor->on_field_click();
            }
            result.set(1);
        }
        if (editor)
            editor->on_select_press();
    } else if (is<ui::SelectReleaseEvent>(event)) {
        if (editor)
            editor->on_select_release();
    } else if (is<ui::ContextPressEvent>(event)) {
        if (free && !impl.game.is_paused()) {
            // In play the context button does nothing on the field, yet the press is still marked
            // as taken.
            if (impl.game.marking_mode() != logic::Game::kMarkingPlay)
                on_editor_state_switch();
            result.set(1);
        }
        if (editor)
            editor->on_context_press();
    } else if (is<ui::ContextReleaseEvent>(event)) {
        if (editor)
            editor->on_context_release();
    }
    return result;
}

// Keys pass through two switches. The first holds those with conditions of their own, and each
// case returns; the rest fall through to the second, which serves only the marking of the level. A
// key that finds nothing to do leaves the result unset and so is not reported as taken.
void FieldInput::on_key_press(int key, ui::EventResult& result)
{
    EditorInterface* editor = m_impl->editor.get();
    logic::Game& game = m_impl->game;
    const bool cheating = core::settings::cheating.value();
    const bool editing_text = editor && editor->is_editing_text();
    // While a text field of the editor is being edited, the letters, Delete, plus and minus must
    // not act as commands.
    const bool editor_keys = editor && game.marking_mode() == logic::Game::kMarkingEdit && !editing_text;
    auto handled = [&result] { result.set(1); };
    switch (key) {
    case key_escape:
        if (m_impl->on_menu) {
            m_impl->on_menu();
            handled();
        }
        return;
    case key_space:
        if (m_impl->on_pause) {
            m_impl->on_pause();
            handled();
        }
        return;
    case key_left:
        m_impl->scroll_left = true;
        return handled();
    case key_right:
        m_impl->scroll_right = true;
        return handled();
    case key_f2:
        if (cheating) {
            // Saves whatever state the mission is in, unlike autosave_if_in_progress, which wants
            // it running.
            m_impl->autosave();
            handled();
        }
        return;
    case key_f3:
        if (cheating) {
            m_impl->restore_autosave();
            handled();
        }
        return;
    case key_f4:
        // The editor is tested here because switch_editing uses it without a test of its own.
        if (cheating && editor) {
            switch_editing();
            handled();
        }
        return;
    case key_f5:
        if (editor) {
            editor->show_at_left();
            handled();
        }
        return;
    case key_f6:
        if (editor) {
            editor->hide();
            handled();
        }
        return;
    case key_f7:
        if (editor) {
            editor->show_at_right();
            handled();
        }
        return;
    case key_c:
    case key_x:
        // These two keys change meaning with the mode: while marking they copy and redo, in play
        // they win or lose the mission. Cheating is required for both, though the other editor
        // keys below do without it.
        if (!cheating || !editor)
            return;
        if (game.marking_mode() == logic::Game::kMarkingEdit && !editing_text) {
            if (key == key_c)
                editor->copy_params();
            else
                editor->redo();
            handled();
        } else if (game.marking_mode() == logic::Game::kMarkingPlay && game.mission()) {
            if (key == key_c)
                game.mission()->complete();
            else
                game.mission()->fail();
            handled();
        }
        return;
    case key_p:
        if (cheating && !editing_text) {
            // Reset follows the report, so each report covers the time since the one before.
            Profiler::write_report(1.0f);
            Profiler::reset();
            handled();
        }
        return;
    default:
        break;
    }
    if (!editor_keys)
        return;
    switch (key) {
    case key_v:
        editor->paste_params();
        break;
    case key_z:
        editor->undo();
        break;
    case key_d:
        editor->set_mode(EditorInterface::mode_default);
        break;
    case key_t:
        editor->set_mode(EditorInterface::mode_texture_corners);
        break;
    case key_m:
        editor->set_mode(EditorInterface::mode_mask_edit);
        break;
    case key_s:
        editor->set_mode(EditorInterface::mode_mask_source);
        break;
    case key_e:
        editor->set_mode(EditorInterface::mode_select);
        break;
    case key_plus: {
        const uint32_t planes = static_cast<uint32_t>(game.planes().size());
        const uint32_t threshold = editor->plane_threshold();
        // The highest threshold is the last plane's index: with 4 planes, 2 goes to 3 and 3 stays.
        // The test for no planes comes first because 0 - 1 would wrap to the largest unsigned
        // value and let the threshold grow.
        if (planes > 0 && threshold + 1 <= planes - 1)
            editor->set_plane_threshold(threshold + 1);
        break;
    }
    case key_minus:
        // The threshold is unsigned too, so lowering it from 0 would wrap around.
        if (editor->plane_threshold() > 0)
            editor->set_plane_threshold(editor->plane_threshold() - 1);
        break;
    case key_delete:
        editor->delete_selected();
        break;
    default:
        // Returns past the call below, so an unknown key stays untaken.
        return;
    }
    handled();
}

// A click passes three stations in order: the ghosts, the session's listeners, then the game. The
// first two hear of it even when the game will not.
void FieldInput::on_field_click()
{
    Impl_& impl = *m_impl;
    const math::Point2<float> mouse = m_field->mouse_position();
    std::erase_if(impl.ghosts, [](const boost::weak_ptr<BasicRenderer>& ghost) { return ghost.expired(); });
    // A copy: a hit may end a ghost while the list is walked.
    const std::list<boost::weak_ptr<BasicRenderer>> hit = impl.ghosts;
    for (const boost::weak_ptr<BasicRenderer>& weak : hit)
        if (const auto ghost = boost::dynamic_pointer_cast<GhostRenderer>(weak.lock()))
            ghost->on_click(math::to_point(mouse));
    // The payload is kept here so that m_go_on can be read back after the listeners ran; one that
    // clears it keeps the click from the game.
    auto payload = boost::make_shared<logic::GameActionData_OnClick>();
    logic::GameAction click(logic::action_click, payload);
    impl.session->game_action_listeners().notify(click);
    // A live ghost or an opaque spot of the panel under the pointer also stops the click here.
    if (impl.live_ghosts == 0 && !impl.interface.is_opaque_at(math::to_point(mouse)) && payload->m_go_on)
        impl.game.on_click();
}

// Toggles between play and marking. The editor must exist. Leaving hides it and hands over its
// places while the mode is still kMarkingEdit; begin_editing and end_editing run only once the new
// mode is set.
void FieldInput::switch_editing()
{
    EditorInterface* editor = m_impl->editor.get();
    logic::Game& game = m_impl->game;
    if (game.marking_mode() == logic::Game::kMarkingEdit) {
        editor->hide();
        editor->give_places_to_layout();
        // The answer decides only about the warning; the switch back to play goes on either way.
        if (!game.level_marking().can_fill(game)) {
            // The designer is warned; the places stay in the layout and the editing ends all the same.
            const std::string warning
                = "\xC0\xEB\xE3\xEE\xF0\xE8\xF2\xEC \xE0\xE2\xF2\xEE\xF0\xE0\xE7\xEC\xE5\xF2\xEA\xE8 "
                  "\xED\xE5 \xE2\xF1\xE5\xE3\xE4\xE0 \xF1\xEC\xEE\xE6\xE5\xF2 \xE7\xE0\xEF\xEE\xEB\xED\xE8\xF2\xFC "
                  "\xF3\xF0\xEE\xE2\xE5\xED\xFC \xE2 \xF1\xEE\xEE\xF2\xE2\xE5\xF2\xF1\xF2\xE2\xE8\xE8 \xF1 "
                  "\xE7\xE0\xE4\xE0\xED\xE8\xE5\xEC";
            // The text is held as code page 1251 bytes, so it is widened for the message box and
            // turned into UTF-8 for the log.
            warning_log << platform::WideToUtf8(platform::Cp1251ToWide(warning)) << std::endl;
            platform::ShowMessageBox(L"Error", platform::Cp1251ToWide(warning));
        }
        m_impl->interface.clear_task_elements();
    } else {
        editor->show_at_left();
    }
    game.set_marking_mode(
        game.marking_mode() == logic::Game::kMarkingPlay ? logic::Game::kMarkingEdit : logic::Game::kMarkingPlay);
    // Reads the mode just set, so this branch is the one entering the marking.
    if (game.marking_mode() == logic::Game::kMarkingEdit)
        editor->begin_editing();
    else
        editor->end_editing();
}

// Moves every dynamic object under the pointer to its next state, not just the top-most one.
// Points on the visible editor are left alone.
void FieldInput::on_editor_state_switch()
{
    EditorInterface* editor = m_impl->editor.get();
    logic::Game& game = m_impl->game;
    if (!editor)
        return;
    const math::Point2<int> mouse = m_field->mouse_position_int();
    if (editor->is_visible() && editor->contains(mouse.x, mouse.y))
        return;
    for (const boost::weak_ptr<logic::MaterialObj>& weak :
        game.objs_hash_rangers().objs_at(game, m_field->mouse_position()))
        if (auto dynamic = boost::dynamic_pointer_cast<logic::DynamicObj>(weak.lock())) {
            dynamic->next_state();
            editor->refresh_selection();
        }
}

} // namespace tovak::brakken::gui
