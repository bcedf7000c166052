#pragma once
// The configuration values the running game reads, with their defaults. The logic links no
// configuration store: the application's store fills these when it refreshes its values (see
// Core/GameSettingsConfig), and tests and tools set them directly.
namespace tovak::brakken::logic {

struct GameSettings {
    int num_lifes = 3; // "game/@num_lifes": lives shown at a new game
    int screen_width = 800; // "screen/@lx": planes are centred on the screen
    int screen_height = 600; // "screen/@ly"
    float objs_box_search_size = 5.0f; // "game/@objs_box_search_size": side of the box a click searches
    float click_error = 2.0f; // "bad_clicks/@click_error": error a bad click adds
    float error_fall_speed = 1.0f; // "bad_clicks/@error_fall_speed": error lost per second
    float error_for_foul = 5.0f; // "bad_clicks/@error_for_foul": error from which a bad click costs a life
    bool auto_mission_complete = true; // "game/@auto_mission_complete"
    float tip_restore_time = 30.0f; // "game/@tip_restore_time": kept for the configuration file only
};

// The process's values; main thread only.
GameSettings& game_settings();

} // namespace tovak::brakken::logic
