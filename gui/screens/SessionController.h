#pragma once
// The session controller leads the player from screen to screen. It holds the game session and
// makes every screen through one maker per kind; a made screen stays in the maker's slot until
// the same maker runs again. Screens pushed through the controller are also kept in its list
// until their pop has run, so a screen replaced in its slot while still on the stack lives on
// until it has left the stack (the stack itself owns nothing). The single-player controller
// starts the game: the logos, the loading screen, then the main menu.
#include <boost/shared_ptr.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tovak::brakken {
class Tutor;
}

namespace tovak::brakken::core {
struct LevelID;
class Profiles;
class Session;
} // namespace tovak::brakken::core

namespace tovak::brakken::gui {

class BasicScreen;
class BestResultsScreen;
class CampaignScreen;
class ConfirmCloseGameScreen;
class ConfirmRemovePlayerScreen;
class ConfirmRemoveResultsScreen;
class ContinueSavedGameScreen;
class GameBreakScreen;
class GameDesktop;
class GamePauseScreen;
class LoadingScreen;
class LoseLifeScreen;
class MainMenuScreen;
class MissionFailedScreen;
class NewPlayerScreen;
class OptionsScreen;
class ScreenSystem;
class SelectGameModeScreen;
class SelectPlayerScreen;
class SessionControllerBase_Impl_;

class SessionControllerBase {
public:
    using ScreenPtr = boost::shared_ptr<BasicScreen>;

    virtual ~SessionControllerBase();
    SessionControllerBase(const SessionControllerBase&) = delete;
    SessionControllerBase& operator=(const SessionControllerBase&) = delete;

    // Run by the screen system on its first frame.
    virtual void start() = 0;
    // Run first in every frame step.
    virtual void on_calculate() { }

    core::Session& session() const;
    void set_session(core::Session* session);
    ScreenSystem& screen_system() const;
    core::Profiles& profiles() const;

    // The makers: each makes a new screen for the screen system, keeps it in its slot (letting
    // the slot's previous screen go) and answers it. The caller pushes it.
    boost::shared_ptr<LoadingScreen> loading_screen(const std::string& skin_root);
    boost::shared_ptr<MainMenuScreen> main_menu_screen();
    boost::shared_ptr<NewPlayerScreen> new_player_screen(bool cancel_allowed);
    boost::shared_ptr<SelectPlayerScreen> select_player_screen();
    boost::shared_ptr<ConfirmRemovePlayerScreen> confirm_remove_player_screen(const std::string& player_name);
    boost::shared_ptr<GameBreakScreen> game_break_screen();
    boost::shared_ptr<GamePauseScreen> pause_screen();
    boost::shared_ptr<SelectGameModeScreen> select_game_mode_screen();
    boost::shared_ptr<MissionFailedScreen> mission_failed_screen();
    boost::shared_ptr<LoseLifeScreen> lose_life_screen();
    boost::shared_ptr<ContinueSavedGameScreen> continue_saved_game_screen();
    boost::shared_ptr<ConfirmRemoveResultsScreen> confirm_remove_results_screen();
    boost::shared_ptr<ConfirmCloseGameScreen> confirm_close_game_screen();
    boost::shared_ptr<OptionsScreen> options_screen();
    boost::shared_ptr<BestResultsScreen> best_results_screen();
    boost::shared_ptr<CampaignScreen> campaign_screen(bool resume);

    // A campaign level's hidden-object scene on the game screen, with the three ends the campaign
    // listens to.
    struct LevelScreen {
        ScreenPtr screen;
        std::function<void(std::function<void()>)> set_on_level_complete;
        std::function<void(std::function<void()>)> set_on_mission_failed;
        std::function<void(std::function<void()>)> set_on_leave;
    };
    LevelScreen make_level_screen(const core::LevelID& level, const std::string& level_path);
    // The scene behind a dialog: a level shown on the game screen without a level id, so it has
    // no panel, no loading screen and no autosave.
    ScreenPtr make_level_scene(const std::string& level_path);
    // A comics page that runs `done` when it ends.
    ScreenPtr make_comics_screen(
        const std::string& images_folder, const std::string& fragments_skin_path, std::function<void()> done);

    // The mini-game host screen and the tutor live in libraries above the screens: the application
    // installs their makers. Without a mini-game maker no mini-game is made (null); without a
    // tutor maker the field plays untaught.
    using MiniGameCallback = std::function<void()>;
    using MiniGameMaker
        = std::function<ScreenPtr(const std::string& type, const std::string& id, const MiniGameCallback& on_complete,
            const MiniGameCallback& on_exit, const MiniGameCallback& on_close_request)>;
    using FieldTutorMaker = std::function<std::unique_ptr<Tutor>(GameDesktop& desktop)>;
    void set_mini_game_maker(MiniGameMaker maker);
    void set_field_tutor_maker(FieldTutorMaker maker);
    // The host screen of a mini-game with its three callbacks (any may be empty); the maker's
    // errors pass on.
    ScreenPtr make_mini_game_screen(const std::string& type, const std::string& id, const MiniGameCallback& on_complete,
        const MiniGameCallback& on_exit, const MiniGameCallback& on_close_request);
    std::unique_ptr<Tutor> make_field_tutor(GameDesktop& desktop);

    // Keep the screen until its pop has run, and queue its push or modal push.
    void push_screen(const ScreenPtr& screen);
    void push_modal_screen(const ScreenPtr& screen);
    std::vector<ScreenPtr> kept_screens() const;
    void clear_kept_screens();

    // The frame step: the hook, then every kept screen whose pop ran before this frame is let go
    // (a screen popped in this frame lives until the next one).
    void calculate();

protected:
    explicit SessionControllerBase(std::unique_ptr<SessionControllerBase_Impl_> impl);
    SessionControllerBase_Impl_& impl() const { return *m_impl; }

private:
    std::unique_ptr<SessionControllerBase_Impl_> m_impl;
};

class SingleSessionController : public SessionControllerBase {
public:
    // Reads the campaign (its failure passes on).
    SingleSessionController(ScreenSystem& system, core::Profiles& profiles);
    ~SingleSessionController() override;

    // The logos, then the loading screen "menu/loading", then the main menu.
    void start() override;

private:
    void on_logo_finished();
    void on_loading_finished();

    class Impl_;
};

} // namespace tovak::brakken::gui
