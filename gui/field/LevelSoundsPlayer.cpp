/*
 * Reads a numbered list of sounds from an XML file and plays it against the game's clock. Looping
 * entries start in init and run until stop; the others get a next play time, which step compares
 * with the game time and renews after each play. Handles live in the list itself, so the loops
 * must be stopped before it is cleared.
 */
#include "gui/field/LevelSoundsPlayer.h"

#include "Core/PointHelpers.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "gui/field/FieldSounds.h"
#include "library/ui/XmlFile.h"
#include "logic/Game.h"

namespace tovak::brakken::gui {

namespace {
const char* const kFolder = "data//sound//game//amb//";
}

LevelSoundsPlayer::~LevelSoundsPlayer() { stop(); }

void LevelSoundsPlayer::init(const std::string& path)
{
    // One level's sounds at a time: the editor opens level after level on the same field.
    stop();
    ui::XmlFile file;
    if (!file.load(path.c_str()))
        return;
    // Entries are numbered from sound0 without gaps: the first one lacking any of its three
    // attributes ends the list, and later ones are not read.
    for (int i = 0;; ++i) {
        const std::string entry = "sounds/sound" + std::to_string(i);
        const std::string fname = entry + "/@fname", looped = entry + "/@looped", interval = entry + "/@time_interval";
        if (!file.value_exist(fname) || !file.value_exist(looped) || !file.value_exist(interval))
            break;
        LevelSound sound;
        sound.m_file_name = file.get_string(fname);
        sound.m_looped = file.get_bool(looped.c_str(), false);
        sound.m_interval = core::str_to_vector2(file.get_string(interval));
        m_sounds.push_back(sound);
    }
    for (LevelSound& sound : m_sounds) {
        if (sound.m_looped) {
            play(sound);
        } else {
            sound.m_handle = 0;
            schedule(sound);
        }
    }
}

void LevelSoundsPlayer::step()
{
    const float now = m_game->game_time();
    for (LevelSound& sound : m_sounds)
        if (!sound.m_looped && sound.m_next_time <= now)
            play(sound);
}

void LevelSoundsPlayer::stop()
{
    for (const LevelSound& sound : m_sounds)
        if (sound.m_looped && sound.m_handle != 0)
            stop_field_sound(sound.m_handle);
    m_sounds.clear();
}

void LevelSoundsPlayer::play(LevelSound& sound)
{
    sound.m_handle = play_field_sound(kFolder + sound.m_file_name, sound.m_looped);
    if (!sound.m_looped)
        schedule(sound);
}

// Counts from the present game time, not from the missed due time, so a late frame causes one play
// and no burst. With an interval of (4, 10), r = 0 gives 4 seconds from now and r = 32767 gives
// 10.
void LevelSoundsPlayer::schedule(LevelSound& sound)
{
    const float r = static_cast<float>(Engine::RuntimeRand());
    sound.m_next_time
        = m_game->game_time() + sound.m_interval.x + (sound.m_interval.y - sound.m_interval.x) * r / 32767.0f;
}

} // namespace tovak::brakken::gui
