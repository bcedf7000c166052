#pragma once
// A level's ambient sounds: some loop for as long as the level is shown, others come again and
// again at random intervals of game time. The list is the level's ambient sound file.
#include "library/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tovak::brakken::logic {
class Game;
}

namespace tovak::brakken::gui {

struct LevelSound {
    std::string m_file_name; // below the ambient sound folder
    bool m_looped = false;
    math::Vector2<float> m_interval; // (min, max) seconds of game time between two plays
    float m_next_time = 0.0f;
    int32_t m_handle = 0; // play id of the last play
};

class LevelSoundsPlayer {
public:
    explicit LevelSoundsPlayer(logic::Game* game) : m_game(game) { }
    // Stops the looping sounds.
    ~LevelSoundsPlayer();
    LevelSoundsPlayer(const LevelSoundsPlayer&) = delete;
    LevelSoundsPlayer& operator=(const LevelSoundsPlayer&) = delete;

    // Stops the list playing so far, then reads the new one and starts it: looping sounds at
    // once, the others scheduled. A file that cannot be read leaves the list empty.
    void init(const std::string& path);
    // Plays every non-looping sound whose time has come; once a frame.
    void step();
    // Stops every looping sound and empties the list.
    void stop();

    const std::vector<LevelSound>& sounds() const { return m_sounds; }

private:
    void play(LevelSound& sound);
    void schedule(LevelSound& sound);

    logic::Game* m_game; // not owned
    std::vector<LevelSound> m_sounds;
};

} // namespace tovak::brakken::gui
