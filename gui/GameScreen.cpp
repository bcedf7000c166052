/*
 * Connects one game field to the screen stack. The constructor builds the desktop and hooks its
 * menu, pause and failure events; the first on_calculate prepares the level, and later ones step
 * it. In the other direction the field calls the FieldHost methods, which forward to the screen
 * system or push modal screens through the session controller. Leaving by menu, failed mission or
 * failed preparation goes through leave, while completion goes through the callback handed to the
 * desktop.
 */
#include "gui/GameScreen.h"

#include "Core/CursorManager.h"
#include "gui/GamePauseScreen.h"
#include "gui/GameServices.h"
#include "gui/LevelLoadingScreen.h"
#include "gui/MessageScreens.h"
#include "gui/ScreenSystem.h"
#include "gui/SessionController.h"
#include "gui/field/EditorInterface.h"
#include "gui/field/GameDesktop.h"
#include "gui/field/LevelInfo.h"
#include "gui/field/Tutor.h"
#include "library/Logger.h"
#include "library/ui/gui/ScreenControl.h"

#include <boost/make_shared.hpp>
#include <exception>

namespace tovak::brakken::gui {

GameScreen::GameScreen(ScreenSystem& system, const LevelInfo& level) : BasicScreen(system, "menu/game")
{
    // The control gets its full-screen size first, because the desktop is constructed on it.
    control().set_position({0, 0});
    control().set_dimensions(tovak::ui::screen_size());
    m_desktop = std::make_unique<GameDesktop>(control(), *this, boost::make_shared<LevelInfo>(level));
    m_desktop->set_on_menu([this] {
        // The save comes before stop_game; the failed-mission handler below stops and leaves
        // without saving.
        m_desktop->autosave_if_in_progress();
        m_desktop->stop_game();
        leave();
    });
    m_desktop->set_on_pause([this] {
        m_desktop->pause();
        boost::shared_ptr<GamePauseScreen> pause = session_controller()->pause_screen();
        // The pause screen is obtained from the session controller, not made here, so its resume
        // callback is set at each pause to point at this game's desktop.
        pause->set_on_resume([this] { m_desktop->resume(); });
        session_controller()->push_modal_screen(pause);
    });
    m_desktop->set_on_mission_failed([this] {
        m_desktop->stop_game();
        leave();
    });
}

GameScreen::~GameScreen() = default;

GameDesktop& GameScreen::desktop() const { return *m_desktop; }

// Stored in the desktop, unlike the leave callback, which this screen keeps and runs itself.
void GameScreen::set_on_level_complete(const Callback& callback) { m_desktop->set_on_level_complete(callback); }

void GameScreen::on_calculate()
{
    BasicScreen::on_calculate();
    if (!m_prepared) {
        // Set before the attempt, so a preparation that throws is not tried again on the next
        // frame.
        m_prepared = true;
        // A level that cannot be read (a missing or broken file) is left with an error line, as a
        // player leaves it, instead of ending the program.
        try {
            m_desktop->prepare_game();
        } catch (const std::exception& error) {
            error_log << "Could not start the level " << m_desktop->level_info().name() << ": " << error.what()
                      << std::endl;
            leave();
            // Returning here keeps a desktop whose preparation failed from being stepped.
            return;
        }
    }
    m_desktop->calculate_if_enabled();
}

// The common way out of an unfinished level. The cursor is reset while the desktop is still in
// use, then the screen is popped and the leave callback runs last. The screen must stay alive
// through pop_screen, since m_on_leave is read after it; an owner such as the campaign screen
// holds a pointer to it.
void GameScreen::leave()
{
    m_desktop->reset_cursor();
    screen_system().pop_screen();
    if (m_on_leave)
        m_on_leave();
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
    loading->set_on_finished(on_complete);
    session_controller()->push_modal_screen(loading);
}

void GameScreen::push_level_complete(const Callback& on_continue)
{
    session_controller()->push_modal_screen(boost::make_shared<LevelCompleteScreen>(screen_system(), on_continue));
}

void GameScreen::push_lose_life()
{
    boost::shared_ptr<LoseLifeScreen> screen = session_controller()->lose_life_screen();
    // Set again at each push for the same reason as the pause callback: the accept handler must
    // refer to this game's screen system.
    screen->set_on_accept([this] { screen_system().pop_screen(); });
    session_controller()->push_modal_screen(screen);
}

bool GameScreen::push_mini_game(const std::string&, const std::string&, const Callback&, const Callback&, const Callback&)
{
    return false;
}

void GameScreen::stop_music()
{
    // With no game services there is no music to stop, and the call does nothing.
    if (GameServices* services = game_services())
        services->stop_music();
}

std::unique_ptr<Tutor> GameScreen::make_tutor(GameDesktop&) { return nullptr; }

namespace {
GameScreen::EditorMaker& editor_maker()
{
    // A function-local static is built on first use, so a maker can be set even during static
    // initialisation. All game screens share it.
    static GameScreen::EditorMaker maker;
    return maker;
}
} // namespace

void GameScreen::set_editor_maker(EditorMaker maker) { editor_maker() = std::move(maker); }

std::unique_ptr<EditorInterface> GameScreen::make_editor(GameDesktop& desktop)
{
    // Calling an empty std::function would throw, so an unset maker gives a null editor instead.
    return editor_maker() ? editor_maker()(desktop) : nullptr;
}

} // namespace tovak::brakken::gui
