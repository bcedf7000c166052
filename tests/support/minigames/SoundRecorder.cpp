/*
 * Registers itself as the sound sink while it lives and logs plays and stops for the test to read.
 */
#include "SoundRecorder.h"

namespace minigametest {

SoundRecorder::SoundRecorder() { tovak::minigames::set_sound_sink(this); }

SoundRecorder::~SoundRecorder() { tovak::minigames::set_sound_sink(nullptr); }

int SoundRecorder::play(const std::string& path, bool looped)
{
    m_played.push_back(path);
    m_looped.push_back(looped);
    // Ids count from 1, so a stopped id n belongs to played()[n - 1] until clear() starts the
    // count again.
    return static_cast<int>(m_played.size());
}

void SoundRecorder::stop(int play_id) { m_stopped.push_back(play_id); }

int SoundRecorder::count(const std::string& name) const
{
    const bool whole = name.find('/') != std::string::npos;
    int n = 0;
    for (const std::string& path : m_played) {
        if (whole) {
            n += path == name ? 1 : 0;
            continue;
        }
        // With no slash in `name`, "a/b.ogg" is counted for "b.ogg".
        const size_t slash = path.find_last_of('/');
        n += path.substr(slash == std::string::npos ? 0 : slash + 1) == name ? 1 : 0;
    }
    return n;
}

void SoundRecorder::clear()
{
    m_played.clear();
    m_looped.clear();
    m_stopped.clear();
}

} // namespace minigametest
