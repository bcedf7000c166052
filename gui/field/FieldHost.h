#pragma once
// What the game field asks of the game's screens, which live above it: the session, the screen
// stack and its cursor, the mouse, the frame step, the screens the field opens (level loading,
// level complete, lost life, a mini-game) and the music. The game screen that hosts the field
// implements it; tests implement it with fakes.
#include "library/Geometry.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace tovak::ui {
class ScreenSystem;
}

namespace tovak::brakken {

class CursorManager;
class Tutor;

namespace core {
class Session;
}

namespace gui {

class BasicRenderer;
class EditorInterface;
class GameDesktop;

class FieldHost {
public:
    using Callback = boost::function<void()>;
    using Renderers = std::list<boost::shared_ptr<BasicRenderer>>;

    virtual ~FieldHost() = default;

    virtual core::Session& session() = 0;
    // The stack the field's screens go on: its top, its pops and the engine's cursor number.
    virtual tovak::ui::ScreenSystem& screens() = 0;
    virtual CursorManager& cursor_manager() = 0;
    virtual math::Point2<int> mouse_position() = 0;
    // Milliseconds of one frame step.
    virtual uint64_t update_interval() const = 0;

    // The level-loading screen, modal: its worker builds the pictures of the object renderers of
    // the list (which does not change meanwhile) and is joined before `on_complete` runs.
    virtual void push_level_loading(const Renderers& renderers, const Callback& on_complete) = 0;
    // The level-complete screen, modal; `on_continue` runs when the player goes on.
    virtual void push_level_complete(const Callback& on_continue) = 0;
    // A new lose-life screen, modal; its accepting choice closes it.
    virtual void push_lose_life() = 0;
    // The mini-game of that type and identifier, modal: `on_complete` when it is won, `on_exit`
    // when it is left, `on_close_request` when its screen is asked to close. False when no such
    // mini-game can be made.
    virtual bool push_mini_game(const std::string& type, const std::string& id, const Callback& on_complete,
        const Callback& on_exit, const Callback& on_close_request)
        = 0;
    // The current tune fades out.
    virtual void stop_music() = 0;

    // The field's tutor and level editor, made for it; none until they exist.
    virtual std::unique_ptr<Tutor> make_tutor(GameDesktop& desktop) = 0;
    virtual std::unique_ptr<EditorInterface> make_editor(GameDesktop& desktop) = 0;
};

} // namespace gui
} // namespace tovak::brakken
