/*
 * Runs one level as a screen. The first frame step only prepares the game; later ones choose the
 * music, watch the window's focus and step the field. The field reports back through callbacks set
 * in the constructor and through the host methods, several of which push a screen over this one.
 * The pause, the break menu and the failure message pause the field before they are pushed, and
 * the answers to the last two pop the dialog before they act on the field or on the screens below.
 */
#include "gui/screens/GameScreen.h"

#include "Core/CursorManager.h"
#include "gui/field/EditorInterface.h"
#include "gui/field/GameDesktop.h"
#include "gui/field/Interface.h"
#include "gui/field/LevelInfo.h"
#include "gui/field/Tutor.h"
#include "gui/screens/AnswerScreens.h"
#include "gui/screens/GamePauseScreen.h"
#include "gui/screens/GameServices.h"
#include "gui/screens/LevelLoadingScreen.h"
#include "gui/screens/MessageScreens.h"
#include "gui/screens/OptionsScreen.h"
#include "gui/screens/ScreenSystem.h"
#include "gui/screens/SessionController.h"
#include "library/FileSystem.h"
#include "library/Logger.h"
#include "library/ProfileTimeMeasure.h"
#include "library/ui/SoundHelper.h"
#include "library/ui/gui/ScreenControl.h"
#include "logic/Game.h"
#include "logic/LevelMarking.h"
#include "platform/Trace.h"

#include <boost/make_shared.hpp>
#include <exception>

namespace tovak::brakken::gui {

GameScreen::GameScreen(ScreenSystem& system, const LevelInfo& level) : BasicScreen(system, "menu/game")
{
    control().set_position({0, 0});
    control().set_dimensions(tovak::ui::screen_size());
    m_desktop = std::make_unique<GameDesktop>(control(), *this, boost::make_shared<LevelInfo>(level));
    m_desktop->set_on_menu([this] { on_menu(); });
    m_desktop->set_on_pause([this] { open_pause(); });
    m_desktop->set_on_mission_failed([this] { on_mission_failed(); });
}

GameScreen::~GameScreen()
{
    // The worker builds the field's renderers: it stops before the field goes.
    if (const boost::shared_ptr<LevelLoadingScreen> loading = m_loading.lock())
        loading->stop_loading_thread();
    // Dropped before the field goes, so a failure reported during the field's destruction can't
    // reach the campaign's callback.
    m_on_mission_failed.clear();
    m_desktop.reset();
}

GameDesktop& GameScreen::desktop() const { return *m_desktop; }

void GameScreen::set_on_level_complete(const Callback& callback) { m_desktop->set_on_level_complete(callback); }

// One callback serves two routes: the field's interface gets it as its campaign action, and
// leave_unplayable() runs it when the level can't be read.
void GameScreen::set_on_leave(const Callback& callback)
{
    m_on_leave = callback;
    m_desktop->interface().set_on_campaign(callback);
}

void GameScreen::on_calculate()
{
    ProfileTimeMeasure scope("GameScreen::on_calculate()");
    BasicScreen::on_calculate();
    // Waits until the game has been prepared and the field is enabled, and leaves a playlist that
    // is already set alone. The flag goes up even when the level names no usable file; otherwise
    // the playlist would stay empty and the path would be checked again in every frame.
    if (m_started && !m_music_chosen && m_desktop->is_enabled() && playlist().empty()) {
        // A level without a music list (no file of that name) keeps the music of the screen below.
        m_music_chosen = true;
        const std::string& music = m_desktop->game().level_marking().m_music;
        if (!music.empty() && path_exists(music.c_str()))
            set_playlist_name(music);
    }
    if (!m_started) {
        m_started = true;
        // A level that cannot be read (a missing or broken file) is left with an error line, as a
        // player leaves it, instead of ending the program.
        try {
            m_desktop->prepare_game();
        } catch (const std::exception& error) {
            error_log << "Could not start the level " << m_desktop->level_info().name() << ": " << error.what()
                      << std::endl;
            leave_unplayable();
        }
        // Ends the step after success and failure alike: the field is not stepped in the frame
        // that prepares it, and after a failure this screen may already have asked to be popped.
        return;
    }
    const bool focus = screen_system().has_focus();
    // Only a change of focus counts, so one loss opens at most one pause, and getting the focus
    // back does not resume the game. A loss under another screen is recorded too, so no pause
    // opens for it once that screen closes.
    if (focus != m_focus) {
        m_focus = focus;
        if (!focus && screen_system().top_screen() == this)
            open_pause();
    }
    m_desktop->calculate_if_enabled();
}

void GameScreen::on_deactivated()
{
    BasicScreen::on_deactivated();
    m_desktop->reset_cursor();
}

void GameScreen::leave_unplayable()
{
    m_desktop->reset_cursor();
    if (!m_on_leave && !m_desktop->has_level_id()) {
        // The scene behind a dialog: the dialog above it closes it, and a pop here would take the
        // dialog instead. The scene stays empty.
        m_desktop->stop_game();
        m_desktop->disable();
        m_desktop->hide();
        return;
    }
    if (m_on_leave)
        m_on_leave();
    else
        screen_system().pop_screen();
}

void GameScreen::open_pause()
{
    // The field may already be paused for the menu or the failure message; going on would stack a
    // pause screen over that dialog.
    if (m_desktop->is_paused())
        return;
    m_desktop->pause();
    SessionControllerBase& controller = *session_controller();
    boost::shared_ptr<GamePauseScreen> pause = controller.pause_screen();
    pause->set_on_resume([this] { m_desktop->resume(); });
    controller.push_modal_screen(pause);
}

void GameScreen::on_menu()
{
    // A repeated menu request while the break dialog is on top would otherwise push it a second
    // time.
    if (dynamic_cast<GameBreakScreen*>(screen_system().top_screen()) != nullptr)
        return;
    m_desktop->pause();
    SessionControllerBase& controller = *session_controller();
    boost::shared_ptr<GameBreakScreen> dialog = controller.game_break_screen();
    dialog->set_on_accept([this](GameBreakScreen::ButtonId id) { on_break_answer(static_cast<int>(id)); });
    controller.push_modal_screen(dialog);
}

// Runs with the break dialog on top, so the first pop takes the dialog and not the game. The field
// is still paused here, and each case decides whether it goes on.
void GameScreen::on_break_answer(int id)
{
    screen_system().pop_screen();
    switch (static_cast<GameBreakScreen::ButtonId>(id)) {
    case GameBreakScreen::ButtonId::continue_game:
        m_desktop->resume();
        break;
    // The field stays paused while the options are open; on_options_closed() pops them and resumes
    // it.
    case GameBreakScreen::ButtonId::options: {
        boost::shared_ptr<OptionsScreen> options = session_controller()->options_screen();
        options->set_on_answer([this](OptionsScreen::ButtonId) { on_options_closed(); });
        session_controller()->push_modal_screen(options);
        break;
    }
    case GameBreakScreen::ButtonId::exit:
        // The level continues from its autosave when the campaign is resumed from the main menu.
        if (m_desktop->has_level_id())
            m_desktop->autosave_if_in_progress();
        // Stopped only after the autosave, which concerns a level still in progress.
        m_desktop->stop_game();
        // The game screen and the campaign's map under it.
        screen_system().pop_screen();
        // Together with the dialog popped at the top of the method, an exit takes three screens
        // off the stack.
        screen_system().pop_screen();
        break;
    }
}

void GameScreen::on_options_closed()
{
    screen_system().pop_screen();
    m_desktop->resume();
}

void GameScreen::on_mission_failed()
{
    m_desktop->pause();
    SessionControllerBase& controller = *session_controller();
    boost::shared_ptr<MissionFailedScreen> dialog = controller.mission_failed_screen();
    dialog->set_on_accept([this](MissionFailedScreen::ButtonId id) { on_failed_answer(static_cast<int>(id)); });
    controller.push_modal_screen(dialog);
    // A level opened by name has no campaign to tell.
    if (m_on_mission_failed)
        m_on_mission_failed();
    tovak::ui::play_sound("data//sound//game//game_level_failed", false);
}

void GameScreen::on_failed_answer(int id)
{
    screen_system().pop_screen();
    m_desktop->stop_game();
    if (static_cast<MissionFailedScreen::ButtonId>(id) == MissionFailedScreen::ButtonId::restart)
        screen_system().pop_screen();
}

core::Session& GameScreen::session() { return session_controller()->session(); }

tovak::ui::ScreenSystem& GameScreen::screens() { return screen_system(); }

CursorManager& GameScreen::cursor_manager() { return screen_system().cursor_manager(); }

math::Point2<int> GameScreen::mouse_position() { return screen_system().mouse_position(); }

uint64_t GameScreen::update_interval() const { return screen_system().update_interval(); }

void GameScreen::push_level_loading(const Renderers& renderers, const Callback& on_complete)
{
    // The worker walks its own copy of the list: the field keeps changing its list only after play starts.
    auto loading = boost::make_shared<LevelLoadingScreen>(
        screen_system(), LevelLoadingScreen::Renderers(renderers.begin(), renderers.end()));
    // The callback is captured by value: the reference ends with the caller's statement, while the
    // loading finishes later.
    loading->set_on_finished([on_complete] {
        platform::TraceLine("level ready");
        on_complete();
    });
    // Held weakly, so the destructor can reach a loading screen that still exists without this
    // member keeping a closed one alive.
    m_loading = loading;
    session_controller()->push_modal_screen(loading);
}

void GameScreen::push_level_complete(const Callback& on_continue)
{
    session_controller()->push_modal_screen(boost::make_shared<LevelCompleteScreen>(screen_system(), on_continue));
}

void GameScreen::push_lose_life()
{
    boost::shared_ptr<LoseLifeScreen> screen = session_controller()->lose_life_screen();
    screen->set_on_accept([this] { screen_system().pop_screen(); });
    session_controller()->push_modal_screen(screen);
}

// Returns true only once the board's screen has been pushed. An exception from the making is
// logged and turned into false, so the caller can leave its object as it was.
bool GameScreen::push_mini_game(const std::string& type, const std::string& id, const Callback& on_complete,
    const Callback& on_exit, const Callback& on_close_request)
{
    // A board that cannot be made leaves the locked object closed, with an error line, instead of
    // ending the program.
    SessionControllerBase::ScreenPtr screen;
    try {
        screen = session_controller()->make_mini_game_screen(type, id, on_complete, on_exit, on_close_request);
    } catch (const std::exception& error) {
        error_log << "Could not open the mini-game " << type << " \"" << id << "\": " << error.what() << std::endl;
        return false;
    }
    // No screen and no exception also counts as a failure, but without an error line.
    if (!screen)
        return false;
    session_controller()->push_modal_screen(screen);
    return true;
}

void GameScreen::stop_music()
{
    if (GameServices* services = game_services())
        services->stop_music();
}

std::unique_ptr<Tutor> GameScreen::make_tutor(GameDesktop& desktop)
{
    return session_controller()->make_field_tutor(desktop);
}

namespace {
// Holds the one maker shared by all game screens. As a static inside a function it is built on
// first use, so set_editor_maker() works even when called while another file's globals are being
// constructed.
GameScreen::EditorMaker& editor_maker()
{
    static GameScreen::EditorMaker maker;
    return maker;
}
} // namespace

void GameScreen::set_editor_maker(EditorMaker maker) { editor_maker() = std::move(maker); }

std::unique_ptr<EditorInterface> GameScreen::make_editor(GameDesktop& desktop)
{
    // An empty std::function throws when called, so it is tested first; without a maker the field
    // gets a null editor.
    return editor_maker() ? editor_maker()(desktop) : nullptr;
}

} // namespace tovak::brakken::gui
