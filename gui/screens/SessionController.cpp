/*
 * Makes the game's screens, keeps pushed ones alive and leads the player from the logo to the main
 * menu. Most factory methods store the new screen in a slot of the shared implementation object,
 * while level, comics and mini-game screens belong to the caller alone. Pushing adds a screen to
 * the kept list before the screen system gets a bare pointer to it, and calculate() drops it from
 * that list some time after it is popped. SingleSessionController adds the session itself and the
 * opening chain of callbacks: logo, loading, menu.
 */
#include "gui/screens/SessionController.h"

#include "Core/PlaySession.h"
#include "gui/field/LevelInfo.h"
#include "gui/field/Tutor.h"
#include "gui/screens/AnswerScreens.h"
#include "gui/screens/BasicScreen.h"
#include "gui/screens/BestResultsScreen.h"
#include "gui/screens/CampaignScreen.h"
#include "gui/screens/ComicsScreen.h"
#include "gui/screens/ConfirmScreens.h"
#include "gui/screens/GamePauseScreen.h"
#include "gui/screens/GameScreen.h"
#include "gui/screens/LoadingScreen.h"
#include "gui/screens/LogoScreen.h"
#include "gui/screens/MainMenuScreen.h"
#include "gui/screens/MessageScreens.h"
#include "gui/screens/OptionsScreen.h"
#include "gui/screens/PlayerScreens.h"
#include "gui/screens/ScreenSystem.h"

#include <boost/make_shared.hpp>
#include <list>

namespace tovak::brakken::gui {

// The state behind a controller. A derived controller extends it with its own members, as
// SingleSessionController does with its session, and the base class owns it through a pointer to
// this type, so the destructor has to be virtual.
class SessionControllerBase_Impl_ {
public:
    SessionControllerBase_Impl_(ScreenSystem& system_of_screens, core::Profiles& store)
        : screens(system_of_screens), profiles(store)
    {
    }
    virtual ~SessionControllerBase_Impl_()
    {
        // The list shares ownership with the slots, so it is emptied first; otherwise resetting a
        // slot would not release a screen still kept here. Members of a derived implementation,
        // such as its session, are already destroyed when this body runs.
        kept.clear();
        // The slots go in the reverse order of their declaration.
        campaign.reset();
        confirm_close_game.reset();
        confirm_remove_results.reset();
        continue_saved_game.reset();
        best_results.reset();
        lose_life.reset();
        mission_failed.reset();
        select_game_mode.reset();
        pause.reset();
        game_break.reset();
        confirm_remove_player.reset();
        options.reset();
        select_player.reset();
        new_player.reset();
        main_menu.reset();
        loading.reset();
    }

    ScreenSystem& screens;
    core::Profiles& profiles;
    // Null until set_session() is called, which a derived controller does in its constructor.
    core::Session* session = nullptr;
    SessionControllerBase::MiniGameMaker mini_game_maker;
    SessionControllerBase::FieldTutorMaker field_tutor_maker;

    boost::shared_ptr<LoadingScreen> loading;
    boost::shared_ptr<MainMenuScreen> main_menu;
    boost::shared_ptr<NewPlayerScreen> new_player;
    boost::shared_ptr<SelectPlayerScreen> select_player;
    boost::shared_ptr<OptionsScreen> options;
    boost::shared_ptr<ConfirmRemovePlayerScreen> confirm_remove_player;
    boost::shared_ptr<GameBreakScreen> game_break;
    boost::shared_ptr<GamePauseScreen> pause;
    boost::shared_ptr<SelectGameModeScreen> select_game_mode;
    boost::shared_ptr<MissionFailedScreen> mission_failed;
    boost::shared_ptr<LoseLifeScreen> lose_life;
    boost::shared_ptr<BestResultsScreen> best_results;
    boost::shared_ptr<ContinueSavedGameScreen> continue_saved_game;
    boost::shared_ptr<ConfirmRemoveResultsScreen> confirm_remove_results;
    boost::shared_ptr<ConfirmCloseGameScreen> confirm_close_game;
    boost::shared_ptr<CampaignScreen> campaign;

    // One entry per push. A screen pushed twice has two entries, and each holds its own reference
    // to it.
    struct Kept {
        SessionControllerBase::ScreenPtr screen;
        bool expiring = false; // found popped by the last frame step
    };
    std::list<Kept> kept;

    void keep(const SessionControllerBase::ScreenPtr& screen)
    {
        // A screen that was popped before may be pushed again. Without this its old closed mark
        // could let calculate() take it for a popped one.
        screen->set_closed(false);
        kept.push_back({screen, false});
    }
};

namespace {

// A new screen in the slot; the slot's previous screen lives on while something else holds it.
template <class Screen, class... Args>
boost::shared_ptr<Screen> make_into(boost::shared_ptr<Screen>& slot, Args&&... args)
{
    // Built before the slot is touched, so if the constructor throws, the slot still holds its
    // previous screen.
    boost::shared_ptr<Screen> made(new Screen(std::forward<Args>(args)...));
    slot = made;
    return made;
}

} // namespace

SessionControllerBase::SessionControllerBase(std::unique_ptr<SessionControllerBase_Impl_> impl)
    : m_impl(std::move(impl))
{
}

SessionControllerBase::~SessionControllerBase() = default;

// Dereferences the pointer without a check, so a session must have been set before this is called.
core::Session& SessionControllerBase::session() const { return *m_impl->session; }
void SessionControllerBase::set_session(core::Session* session) { m_impl->session = session; }
ScreenSystem& SessionControllerBase::screen_system() const { return m_impl->screens; }
core::Profiles& SessionControllerBase::profiles() const { return m_impl->profiles; }

// Like the other methods that fill a slot, this makes a new screen on each call and does not
// return the earlier one. Set callbacks on the returned screen and push that same one; calling
// again to reach it would give a different screen.
boost::shared_ptr<LoadingScreen> SessionControllerBase::loading_screen(const std::string& skin_root)
{
    return make_into(m_impl->loading, m_impl->screens, skin_root);
}

boost::shared_ptr<MainMenuScreen> SessionControllerBase::main_menu_screen()
{
    return make_into(m_impl->main_menu, m_impl->screens);
}

boost::shared_ptr<NewPlayerScreen> SessionControllerBase::new_player_screen(bool cancel_allowed)
{
    return make_into(m_impl->new_player, m_impl->screens, cancel_allowed);
}

boost::shared_ptr<SelectPlayerScreen> SessionControllerBase::select_player_screen()
{
    return make_into(m_impl->select_player, m_impl->screens);
}

boost::shared_ptr<ConfirmRemovePlayerScreen> SessionControllerBase::confirm_remove_player_screen(
    const std::string& player_name)
{
    return make_into(m_impl->confirm_remove_player, m_impl->screens, player_name);
}

boost::shared_ptr<GameBreakScreen> SessionControllerBase::game_break_screen()
{
    return make_into(m_impl->game_break, m_impl->screens);
}

boost::shared_ptr<GamePauseScreen> SessionControllerBase::pause_screen()
{
    return make_into(m_impl->pause, m_impl->screens);
}

boost::shared_ptr<SelectGameModeScreen> SessionControllerBase::select_game_mode_screen()
{
    return make_into(m_impl->select_game_mode, m_impl->screens);
}

boost::shared_ptr<MissionFailedScreen> SessionControllerBase::mission_failed_screen()
{
    return make_into(m_impl->mission_failed, m_impl->screens);
}

boost::shared_ptr<LoseLifeScreen> SessionControllerBase::lose_life_screen()
{
    return make_into(m_impl->lose_life, m_impl->screens);
}

boost::shared_ptr<ContinueSavedGameScreen> SessionControllerBase::continue_saved_game_screen()
{
    return make_into(m_impl->continue_saved_game, m_impl->screens);
}

boost::shared_ptr<ConfirmRemoveResultsScreen> SessionControllerBase::confirm_remove_results_screen()
{
    return make_into(m_impl->confirm_remove_results, m_impl->screens);
}

boost::shared_ptr<ConfirmCloseGameScreen> SessionControllerBase::confirm_close_game_screen()
{
    return make_into(m_impl->confirm_close_game, m_impl->screens);
}

boost::shared_ptr<OptionsScreen> SessionControllerBase::options_screen()
{
    return make_into(m_impl->options, m_impl->screens);
}

boost::shared_ptr<BestResultsScreen> SessionControllerBase::best_results_screen()
{
    return make_into(m_impl->best_results, m_impl->screens);
}

boost::shared_ptr<CampaignScreen> SessionControllerBase::campaign_screen(bool resume)
{
    return make_into(m_impl->campaign, m_impl->screens, resume);
}

// The screen goes into no slot, so the result is its only owner until it is pushed or copied. The
// three setters hold a bare pointer to it and may be called only while result.screen, or another
// owner, keeps it alive.
SessionControllerBase::LevelScreen SessionControllerBase::make_level_screen(
    const core::LevelID& level, const std::string& level_path)
{
    auto game = boost::make_shared<GameScreen>(m_impl->screens, LevelInfo(level, level_path));
    GameScreen* screen = game.get();
    LevelScreen result;
    result.screen = game;
    result.set_on_level_complete
        = [screen](std::function<void()> callback) { screen->set_on_level_complete(callback); };
    result.set_on_mission_failed
        = [screen](std::function<void()> callback) { screen->set_on_mission_failed(callback); };
    result.set_on_leave = [screen](std::function<void()> callback) { screen->set_on_leave(callback); };
    return result;
}

// The same screen class as a playable level, but its LevelInfo has a path and no level ID, and the
// caller gets no setters for the level's callbacks.
SessionControllerBase::ScreenPtr SessionControllerBase::make_level_scene(const std::string& level_path)
{
    return boost::make_shared<GameScreen>(m_impl->screens, LevelInfo(level_path));
}

SessionControllerBase::ScreenPtr SessionControllerBase::make_comics_screen(
    const std::string& images_folder, const std::string& fragments_skin_path, std::function<void()> done)
{
    return boost::make_shared<ComicsScreen>(m_impl->screens, images_folder, fragments_skin_path, std::move(done));
}

void SessionControllerBase::set_mini_game_maker(MiniGameMaker maker) { m_impl->mini_game_maker = std::move(maker); }

void SessionControllerBase::set_field_tutor_maker(FieldTutorMaker maker)
{
    m_impl->field_tutor_maker = std::move(maker);
}

// Gives an empty pointer when no maker has been set. push_screen() and push_modal_screen() ignore
// an empty pointer, but a caller that uses the screen itself has to check.
SessionControllerBase::ScreenPtr SessionControllerBase::make_mini_game_screen(const std::string& type,
    const std::string& id, const MiniGameCallback& on_complete, const MiniGameCallback& on_exit,
    const MiniGameCallback& on_close_request)
{
    if (!m_impl->mini_game_maker)
        return {};
    return m_impl->mini_game_maker(type, id, on_complete, on_exit, on_close_request);
}

// Null when no maker has been set, so the desktop may have to do without a tutor.
std::unique_ptr<Tutor> SessionControllerBase::make_field_tutor(GameDesktop& desktop)
{
    if (!m_impl->field_tutor_maker)
        return nullptr;
    return m_impl->field_tutor_maker(desktop);
}

void SessionControllerBase::push_screen(const ScreenPtr& screen)
{
    if (!screen)
        return;
    // Kept before it is pushed, because the screen system is given only a bare pointer and
    // something must own the screen from then on.
    m_impl->keep(screen);
    m_impl->screens.push_screen(screen.get());
}

void SessionControllerBase::push_modal_screen(const ScreenPtr& screen)
{
    if (!screen)
        return;
    // A modal screen is kept and released by the same rules as an ordinary one.
    m_impl->keep(screen);
    m_impl->screens.push_modal_screen(screen.get());
}

// Returns copies of the pointers, so a caller that holds on to the list also holds the screens in
// it. Popped screens still waiting to be dropped are included.
std::vector<SessionControllerBase::ScreenPtr> SessionControllerBase::kept_screens() const
{
    std::vector<ScreenPtr> screens;
    for (const SessionControllerBase_Impl_::Kept& kept : m_impl->kept)
        screens.push_back(kept.screen);
    return screens;
}

// Drops even screens that are still on the stack, without popping them, so it suits shutdown; the
// ScreenSystem destructor calls it there.
void SessionControllerBase::clear_kept_screens() { m_impl->kept.clear(); }

// Releases popped screens one step late. The first step that finds a screen popped only marks it
// as expiring, and the next one that still finds it popped erases it. Code of the screen that is
// still running when it is popped therefore does not lose the object at once.
void SessionControllerBase::calculate()
{
    on_calculate();
    std::list<SessionControllerBase_Impl_::Kept>& kept = m_impl->kept;
    for (auto it = kept.begin(); it != kept.end();) {
        // Both signs are needed: a screen marked closed but still on the stack stays, and so does
        // one that has left the stack without being marked closed.
        const bool popped = it->screen->is_closed() && !m_impl->screens.contains(it->screen.get());
        if (popped && it->expiring) {
            // This ends only the list's own reference; a screen that still sits in its slot lives
            // on until the slot is refilled or reset.
            it = kept.erase(it);
            continue;
        }
        // Also clears the mark when the screen is back in use, so the two steps have to follow
        // each other: popped, pushed again and popped once more starts the count afresh.
        it->expiring = popped;
        ++it;
    }
}

// --- The single-player controller ---

class SingleSessionController::Impl_ : public SessionControllerBase_Impl_ {
public:
    Impl_(ScreenSystem& screens, core::Profiles& store)
        : SessionControllerBase_Impl_(screens, store), session(store) { }

    // Held by value, so the session lives exactly as long as the controller's implementation
    // object.
    core::SingleSession session;
};

SingleSessionController::SingleSessionController(ScreenSystem& system, core::Profiles& profiles)
    : SessionControllerBase(std::make_unique<Impl_>(system, profiles))
{
    // The cast holds because the constructor above has just handed an Impl_ to the base. It has to
    // wait for the body, when the base already owns that object.
    set_session(&static_cast<Impl_&>(impl()).session);
}

SingleSessionController::~SingleSessionController() = default;

void SingleSessionController::start()
{
    // Returns once the logo is up; the rest of the opening runs from callbacks, which hold a bare
    // pointer to this controller.
    show_logo(screen_system(), [this] { on_logo_finished(); });
}

void SingleSessionController::on_logo_finished()
{
    boost::shared_ptr<LoadingScreen> loading = loading_screen("menu/loading");
    // Set before the push, so the callback is in place before the loading screen can begin its
    // work on the stack.
    loading->set_on_finished([this] { on_loading_finished(); });
    push_screen(loading);
}

void SingleSessionController::on_loading_finished()
{
    // The logo is left in place while loading runs and is removed only here, just before the menu
    // is pushed.
    delete_logo();
    push_screen(main_menu_screen());
}

} // namespace tovak::brakken::gui
