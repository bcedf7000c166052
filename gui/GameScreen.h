#pragma once
// The screen that hosts the game field: it makes the field for its level, prepares the game on
// its first frame and steps the field every frame, and answers what the field asks of the screens
// (loading, level complete, lost life, pause, the cursor and the mouse). Escape saves the level
// and leaves; the pause key shows the pause until a click or a key.
#include "gui/BasicScreen.h"
#include "gui/field/FieldHost.h"

#include <boost/function.hpp>
#include <functional>
#include <memory>

namespace tovak::brakken::gui {

class GameDesktop;
class LevelInfo;

class GameScreen : public BasicScreen, public FieldHost {
public:
    using Callback = boost::function<void()>;
    using EditorMaker = std::function<std::unique_ptr<EditorInterface>(GameDesktop&)>;

    // What makes the level editor of a field with cheating on; none: the field has no editor.
    static void set_editor_maker(EditorMaker maker);

    GameScreen(ScreenSystem& system, const LevelInfo& level);
    ~GameScreen() override;

    GameDesktop& desktop() const;
    // Run after the level-complete screen has closed; the screen then leaves.
    void set_on_level_complete(const Callback& callback);
    // Run when the player leaves the level unfinished (menu or failed mission).
    void set_on_leave(const Callback& callback) { m_on_leave = callback; }

    void on_calculate() override;

    // FieldHost
    core::Session& session() override;
    tovak::ui::ScreenSystem& screens() override;
    CursorManager& cursor_manager() override;
    math::Point2<int> mouse_position() override;
    uint64_t update_interval() const override;
    void push_level_loading(const Renderers& renderers, const Callback& on_complete) override;
    void push_level_complete(const Callback& on_continue) override;
    void push_lose_life() override;
    bool push_mini_game(const std::string& type, const std::string& id, const Callback& on_complete,
        const Callback& on_exit, const Callback& on_close_request) override;
    void stop_music() override;
    std::unique_ptr<Tutor> make_tutor(GameDesktop& desktop) override;
    std::unique_ptr<EditorInterface> make_editor(GameDesktop& desktop) override;

private:
    void leave();

    std::unique_ptr<GameDesktop> m_desktop;
    Callback m_on_leave;
    bool m_prepared = false;
};

} // namespace tovak::brakken::gui
