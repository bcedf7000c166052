// The host screen's input control: every mouse and key event of the screen, of which the game gets
// only what no other control (the close button) handled first.
#include "Core/ObjsSettings.h"
#include "gui/minigame/MiniGameScreenImpl.h"
#include "library/ui/gui/MiniGameBase.h"

namespace tovak::brakken::gui {

namespace {

constexpr int kKeyPause = 32;
constexpr int kKeyComplete = 67; // C

// True for the named kind and for kinds derived from it.
template <class Kind>
bool is(tovak::ui::events::Event& event)
{
    return dynamic_cast<Kind*>(&event) != nullptr;
}

} // namespace

MiniGameScreen::Impl_::InputControl::InputControl(tovak::ui::Control& parent, Impl_& impl)
    : tovak::ui::Control(parent, ""), m_impl(impl)
{
}

tovak::ui::EventResult MiniGameScreen::Impl_::InputControl::accept_event(tovak::ui::events::Event& event)
{
    using namespace tovak::ui;
    // The list is wider than what on_event acts on: moves, wheel turns and characters are accepted
    // too, though they reach no game method there.
    const bool taken = is<PositionEvent>(event) || is<SelectPressEvent>(event) || is<SelectReleaseEvent>(event)
        || is<ContextPressEvent>(event) || is<ContextReleaseEvent>(event) || is<WheelEvent>(event)
        || is<MiddlePressEvent>(event) || is<MiddleReleaseEvent>(event) || is<CharEvent>(event)
        || is<KeyPressEvent>(event) || is<KeyReleaseEvent>(event);
    return tovak::ui::EventResult(taken ? 1 : 0);
}

tovak::ui::EventResult MiniGameScreen::Impl_::InputControl::on_event(tovak::ui::events::Event& event)
{
    using namespace tovak::ui;
    // A handler already set means another control took the event. The game is missing while the
    // host is being built, since this control is created before the parts are made.
    if (event.handler() != nullptr || !m_impl.parts.game)
        return {};
    MiniGameBase& game = m_impl.game();
    // Keys come before the completion test below, so the debug keys still work on a complete game;
    // the pause key therefore tests for completion itself.
    if (auto* press = dynamic_cast<KeyPressEvent*>(&event)) {
        const int key = press->key();
        // A game already paused ignores the key, which keeps a second pause dialog from being
        // opened over the first.
        if (key == kKeyPause && !game.is_complete() && !game.is_paused()) {
            game.pause();
            m_impl.open_pause_dialog();
        }
        if (core::settings::cheating.value()) {
            // The completion key is taken by the host and does not reach the game's own debug
            // keys.
            if (key == kKeyComplete)
                m_impl.complete();
            else if (m_impl.parts.debug_key)
                m_impl.parts.debug_key(key);
        }
        return {};
    }
    // Once the game is complete, presses and releases are dropped.
    if (game.is_complete())
        return {};
    if (is<SelectPressEvent>(event))
        game.on_select_press();
    else if (is<SelectReleaseEvent>(event))
        game.on_select_release();
    else if (is<ContextPressEvent>(event))
        game.on_context_press();
    else if (is<ContextReleaseEvent>(event))
        game.on_context_release();
    return {};
}

} // namespace tovak::brakken::gui
