#pragma once
// The screen that hosts the game field: it makes the field for its level, prepares the game on
// its first frame and steps the field every frame, switches the music to the level's list, and
// answers what the field asks of the screens: the loading bar, the level-complete message, the
// pause (asked for, or when the window loses the focus), the break menu (exit, continue, options)
// and the mission-failed message.
#include "gui/field/FieldHost.h"
#include "gui/screens/BasicScreen.h"

#include <boost/function.hpp>
#include <boost/weak_ptr.hpp>
#include <functional>
#include <memory>

namespace tovak::brakken::gui {

class GameDesktop;
class LevelInfo;
class LevelLoadingScreen;

class GameScreen : public BasicScreen, public FieldHost {
public:
    using Callback = boost::function<void()>;
    using EditorMaker = std::function<std::unique_ptr<EditorInterface>(GameDesktop&)>;

    // What makes the level editor of a field with cheating on; none: the field has no editor.
    static void set_editor_maker(EditorMaker maker);

    GameScreen(ScreenSystem& system, const LevelInfo& level);
    // Stops a loading worker still walking the field's renderers; the field then autosaves a
    // campaign level still in progress.
    ~GameScreen() override;

    GameDesktop& desktop() const;
    // Run after the level-complete screen has closed; the caller pops the game screen.
    void set_on_level_complete(const Callback& callback);
    // Run when the player leaves the level for the campaign's map; the caller pops the game screen.
    void set_on_leave(const Callback& callback);
    // Run when the mission fails, as its message comes up; it must be set before the level runs.
    void set_on_mission_failed(const Callback& callback) { m_on_mission_failed = callback; }

    void on_calculate() override;
    void on_deactivated() override;

    // The dialogs' answers.
    void open_pause();
    void on_menu();
    void on_break_answer(int id);
    void on_options_closed();
    void on_mission_failed();
    void on_failed_answer(int id);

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
    // A level that cannot be read: the screen leaves as a player leaves it; the scene behind a
    // dialog stays, empty, until the dialog closes it.
    void leave_unplayable();

    std::unique_ptr<GameDesktop> m_desktop;
    Callback m_on_leave;
    Callback m_on_mission_failed;
    boost::weak_ptr<LevelLoadingScreen> m_loading;
    bool m_started = false;
    bool m_focus = true;
    bool m_music_chosen = false;
};

} // namespace tovak::brakken::gui
