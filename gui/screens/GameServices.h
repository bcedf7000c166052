#pragma once
// What the game's screens ask of the game application: its music, its cursors, its pace and its
// end. The application implements it; the screens find it through the engine's application.
#include <string>

namespace tovak::brakken::gui {

class GameServices {
public:
    virtual ~GameServices() = default;

    // Switches the music to a playlist file; the one already playing keeps playing.
    virtual void set_playlist(const std::string& path, bool shuffled) = 0;
    // Loads the custom cursors again and applies the user's choice of them.
    virtual void reload_cursors() = 0;
    // While set, each pass of the main loop ends with a short sleep (a paused game).
    virtual void set_sleep(bool sleep) = 0;
    // Ends the program at the next check of the main loop.
    virtual void quit() = 0;
    virtual void stop_music() = 0;
};

// The running application's services; null when the application is not the game's.
GameServices* game_services();

} // namespace tovak::brakken::gui
