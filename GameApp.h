#pragma once
// The game's application: the interface layer's application made for this game. It owns the
// players, the game's screen system (through the interface layer), the music player and the
// statistics file; it names the company, product, version and save folder; its start-up sets up
// the data folder, the localised properties, the skins, the resources, the screen mode, the
// volumes and the music; it asks before the window closes, decides when the program is finished,
// draws the custom cursor over every frame and tells the screens when the window loses or
// regains the focus.
#include "Core/Profiles.h"
#include "GameTrace.h"
#include "gui/screens/GameServices.h"
#include "library/ui/MusicPlayer.h"
#include "library/ui/gui/App.h"

#include <string>

namespace tovak::brakken {

namespace gui {
class ScreenSystem;
}

class GameApp : public tovak::ui::App, public gui::GameServices {
public:
    static constexpr const char* kCompany = "Tovak";
    static constexpr const char* kProduct = "Brakken";
    static constexpr const char* kVersion = "1.008";

    GameApp();
    // Saves the statistics, then lets the screen system, the skin, the music and the players go
    // (the players are saved).
    ~GameApp() override;

    // The start-up; every failure is an exception.
    void Init() override;
    // The window's first screen mode is the player's (full screen unless chosen otherwise).
    void BeforeWindowSetUp() override;
    // Also records the mode in the player's settings when the player chose it (Alt+Enter), so
    // that the options and the next start show the screen as it is.
    void SwitchScreenMode(bool want_windowed, bool want_3d, bool force) override;
    using App::SwitchScreenMode;
    void FocusGained() override;
    void FocusLost() override;
    // Draws the custom cursor over the frame, then presents it.
    void Redraw(const Engine::Rect* dirty_rect) override;
    // Also starts the start's playlist once the first frame is shown.
    bool UpdateUntilFrame() override;
    bool is_finished() override;
    tovak::ui::ScreenSystem* create_screen_system() override;
    // A close request of the window: at once without a screen system or during the start-up
    // loading, ignored while the close question is open, otherwise the question is asked.
    bool can_close() override;

    // The window's localised title, and its icon (the data folder's "gui/icon") once the first
    // frame is shown.
    void set_up_window();

    void quit() override;
    void set_playlist(const std::string& path, bool shuffled) override;
    void reload_cursors() override;
    void set_sleep(bool sleep) override { m_sleep = sleep; }
    void stop_music() override;

    // "saves\stats.dat" of the save folder; nothing without a screen system.
    void save_statistics();
    void load_statistics();
    // The localised and the common properties of the data folder.
    void load_properties();

    gui::ScreenSystem* game_screen_system() const { return m_screen_system; }
    // The last frame shown in the window (empty before the first).
    const platform::FrameBuffer& presented_frame() const;
    core::Profiles& profiles() { return m_profiles; }
    tovak::ui::MusicPlayer& music_player() { return m_music; }
    bool is_sleeping() const { return m_sleep; }

private:
    void trace_top_screen();
    void set_icon();

    bool m_finished = false;
    core::Profiles m_profiles;
    gui::ScreenSystem* m_screen_system = nullptr; // owned by the interface layer's application
    tovak::ui::MusicPlayer m_music;
    // The playlist the start plays, until the first frame is shown.
    std::string m_start_playlist;
    bool m_sleep = false;
    bool m_icon_due = false; // set_up_window's icon, until the first frame is shown
    GameTrace m_trace;
};

} // namespace tovak::brakken
