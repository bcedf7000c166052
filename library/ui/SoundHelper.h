#pragma once
// Sound effects by file path and the few music operations the interface layer uses. Effects are
// found or loaded in the application's sound manager and played as new instances kept under a
// play id (never 0), so that a looped sound can be stopped later; finished instances are forgotten
// at the next play. A sound file that is missing leaves a silent placeholder WAV at its path.
#include <string>

namespace tovak::ui {

// A play id, or 0 when nothing plays (no sound file, no free channel, no application).
int play_sound(const std::string& path, bool looped);
void stop_sound(int playId);
// Writes a 50-byte silent WAV at the path unless a file is there already.
void create_placeholder_sound(const std::string& path);
void set_sound_volume(int percent);
void set_music_volume(int percent);

// A fresh song id whether or not the file loaded; -1 without a music interface.
int load_song(const std::string& fileName);
void unload_song(int songId);
bool is_song_playing(int songId);
void fade_in_song(int songId, int offset, double speed, bool noLoop);
void fade_out_song(int songId, bool stopWhenSilent, double speed);

// Playing instances the helper keeps now.
int playing_sound_count();

} // namespace tovak::ui
